#include "network/service/library_calls.h"

#include "gamedata/credit_state.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/coin_settings.h"
#include "host/ulm/options.h"
#include "host/ulm/system.h"
#include "host/zel/thread.h"
#include "io/card.h"
#include "io/input.h"
#include "platform/diagnostics/debug_dump.h"

namespace {

UlmWait PollCardManager(network::CardMngOperation operation) {
    UlmCardStatus status = UlmCardStatus::Unset;
    UlmCardInquiry inquiry;
    switch (operation) {
        case network::CardMngOperation::Inquire: return ulm_cardmng_inquire_wait(status, inquiry);
        case network::CardMngOperation::CardActivate: return ulm_cardmng_cardactivate_wait(status);
        case network::CardMngOperation::PlayerLogin: return ulm_cardmng_playerlogin_wait(status);
        case network::CardMngOperation::PlayerLogout: return ulm_cardmng_playerlogout_wait(status);
        case network::CardMngOperation::BindModel: return ulm_cardmng_bindmodel_wait(status);
        default: return UlmWait::Done;
    }
}

}  // namespace

network::CardMngOperation& CardMngPendingOperation() {
    static network::CardMngOperation operation = network::CardMngOperation::None;
    return operation;
}

void WaitCardManagerIdle() {
    constexpr int kMaxPolls = 3600;
    constexpr int kPollMs = 16;
    network::CardMngOperation& pending = CardMngPendingOperation();
    for (int poll = 0; poll < kMaxPolls; ++poll) {
        if (PollCardManager(pending) != UlmWait::Busy)
            pending = network::CardMngOperation::None;
        // Only a request that is still running is slept for: a detach with none goes on within its frame.
        if (pending == network::CardMngOperation::None)
            return;
        zel_thread_sleep(kPollMs);
    }
    DebugDumpPrintf("CardMngExit %d", static_cast<int>(pending));
    DebugDumpWrite();
}

namespace network {

UlmCardKind GetInsertedCardKind() {
    switch (IOUtility::GetCardKind()) {
        case qzio::CardKind::Iso15693: return UlmCardKind::Vicinity;
        case qzio::CardKind::Felica: return UlmCardKind::Proximity;
        default: return UlmCardKind::Unknown;
    }
}

bool IsOnlineServiceUnavailable() {
    const UlmServiceStatus status = ulm_orb3_get_status();
    return status.result == UlmServiceResult::Offline || status.network != UlmNetworkState::Online;
}

bool IsPlayFreeOfCharge() {
    return IsNonStandardOperation() || gamedata::GetCreditState().freeFirstPlayActive;
}

int ToChargedPlayType(int playType) {
    const bool isFree = playType == UlmPlayType::kLightStart && IsPlayFreeOfCharge();
    return isFree ? UlmPlayType::kFreeStart : playType;
}

}  // namespace network

bool CanConsumeCreditPlayType(int playType) {
    return ulm_credit_confirm(network::ToChargedPlayType(playType)) == 0;
}

std::uint32_t GetCreditPlayTypePrice(int playType) {
    using namespace UlmPlayType;
    if (playType == kLightStart && network::IsPlayFreeOfCharge())
        return 0;
    const bool isSold =
        playType == kLightStart || (playType >= kStandardStart && playType <= kGenerator && playType != kPremiumOption);
    const std::optional<CreditOptionRecord> options = isSold ? gamedata::ReadCreditOptionRecord() : std::nullopt;
    return options ? (*options)[playType] : network::kNoCreditOption;
}

UlmOrbcoinResult OrbcoinCheckoutIfCheckedIn() {
    return ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn ? ulm_orbcoin_checkout()
                                                                             : UlmOrbcoinResult::Done;
}

namespace {

CreditOptionRecord& CreditOptionCopy() {
    static CreditOptionRecord record{};
    return record;
}

}  // namespace

namespace network {

void ReadCreditOptionBlock() {
    constexpr std::uint8_t kNotSold = 0xFF;
    CreditOptionRecord& record = CreditOptionCopy();
    if (const std::optional<CreditOptionRecord> options = gamedata::ReadCreditOptionRecord())
        record = *options;
    else
        record.fill(kNotSold);
}

const CreditOptionRecord& GetCreditOptionBlock() {
    return CreditOptionCopy();
}

}  // namespace network

bool WaitCardUnitOrTimeout(int frames) {
    constexpr int kMessageFrames = 180;
    return frames >= kMessageFrames || IOUtility::IsTriggered(IO::Switch::Start);
}

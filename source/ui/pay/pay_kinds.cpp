/*
 * Works out which ways of paying a game mode offers, prices them, and takes the payment through
 * either the credit calls or the e-money calls. The parity of a kind picks the branch, and its
 * pair index picks the row of one table that gives both the charge and what the play counts as.
 * ConsumePayment leaves the kind and its outcome in the variables below. GetConsumeStatus turns
 * them into a result, polling the service for e-money. A caller consumes first, then asks about
 * that same kind until the answer is no longer Busy, then clears.
 */
#include "ui/pay/pay_kinds.h"

#include <algorithm>
#include <vector>

#include "gamedata/player/player_info.h"
#include "gamedata/settings/coin_settings.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "network/service/library_calls.h"
#include "platform/config.h"

namespace {

using namespace PayKinds;

/// One pair of kinds: what the credit calls and the e-money calls take for it, and what a play bought with it counts.
struct PayPair {
    // For the print row, GetPlayType and GetVorlixItem work their number out from the piece count
    // and do not read these two fields.
    int playType;
    int vorlixItem;
    // CountPaidPlay tests this field, so the rows left empty here do not use up a premium start.
    std::optional<ui::PlayPurchase> purchase;
};

// The row order is the numbering of the kinds: row i serves kinds 2i+1 and 2i+2, so the 13 rows
// cover 1 to 26. A new pair goes at the end, together with a higher kLast and a row at the same
// place in the card looks. Rows may share a charge and differ in what they start: row 9 (kinds 19
// and 20) is charged as a standard start but starts ArenaStandard.
constexpr PayPair kPairs[] = {
    {UlmPlayType::kLightStart, UlmOrbcoinItem::kLightStart,
     ui::PlayPurchase{network::CoinStatistic::LightStart, gamedata::StartType::Light}},
    {UlmPlayType::kStandardStart, UlmOrbcoinItem::kStandardStart,
     ui::PlayPurchase{network::CoinStatistic::StandardStart, gamedata::StartType::Standard}},
    {UlmPlayType::kBlasterStart, UlmOrbcoinItem::kBlasterStart,
     ui::PlayPurchase{network::CoinStatistic::BlasterStart, gamedata::StartType::Blaster}},
    {UlmPlayType::kParadiseStart, UlmOrbcoinItem::kParadiseStart,
     ui::PlayPurchase{network::CoinStatistic::ParadiseStart, gamedata::StartType::Paradise}},
    {UlmPlayType::kPrint, UlmOrbcoinItem::kPrint, std::nullopt},
    {UlmPlayType::kPremiumTimeStart, UlmOrbcoinItem::kPremiumTimeStart,
     ui::PlayPurchase{network::CoinStatistic::PremiumTimeStart, gamedata::StartType::PremiumTime}},
    {UlmPlayType::kMegamixBattleStart, UlmOrbcoinItem::kMegamixBattleStart,
     ui::PlayPurchase{network::CoinStatistic::MegamixBattleStart, gamedata::StartType::MegamixBattle}},
    {UlmPlayType::kArenaBattleStart, UlmOrbcoinItem::kArenaBattleStart,
     ui::PlayPurchase{network::CoinStatistic::ArenaStart, gamedata::StartType::ArenaLight}},
    {UlmPlayType::kGenerator, UlmOrbcoinItem::kGenerator, std::nullopt},
    {UlmPlayType::kStandardStart, UlmOrbcoinItem::kStandardStart,
     ui::PlayPurchase{network::CoinStatistic::StandardStart, gamedata::StartType::ArenaStandard}},
    {UlmPlayType::kArenaBattleStart, UlmOrbcoinItem::kArenaBattleStart,
     ui::PlayPurchase{network::CoinStatistic::ArenaStart, gamedata::StartType::SingleLight}},
    {UlmPlayType::kStandardStart, UlmOrbcoinItem::kStandardStart,
     ui::PlayPurchase{network::CoinStatistic::StandardStart, gamedata::StartType::SingleStandard}},
    {UlmPlayType::kStandardStart, UlmOrbcoinItem::kStandardStart,
     ui::PlayPurchase{network::CoinStatistic::StandardStart, gamedata::StartType::Standard}},
};

// Piece counts 1 to 4 map to four consecutive numbers, starting at the print base.
constexpr int kMaxPieces = 4;
/// A print of any other count is priced by this byte of the credit options.
constexpr int kOtherCountPriceByte = 8;

// The last consume, which GetConsumeStatus answers for.
PayKind g_lastConsumedKind = kNone;
// True from an accepted consume until GetConsumeStatus has read a final result. A refused consume
// leaves it false, so nothing is polled.
bool g_consumePending = false;
// Written by the credit branch alone, and read only when the last kind is a credit one.
bool g_lastCreditConsumed = false;
// While a consume is pending, Done here means just that the request was accepted; the final code
// replaces it later.
UlmOrbcoinResult g_lastVorlixError = UlmOrbcoinResult::Done;

// Guards the table lookup: PayKind is unsigned, so kind 0 would wrap round in kind - 1 and index
// far outside the table.
bool IsKnown(PayKind kind) {
    return kind >= kLightCredit && kind <= kLast;
}

// Kinds 5 and 6 both give row 2. There is no bounds check, so the kind must have passed IsKnown.
const PayPair& GetPair(PayKind kind) {
    return kPairs[(kind - 1) / 2];
}

bool IsPrint(PayKind kind) {
    return kind == kPrintCredit || kind == kPrintVorlix;
}

// The public calls default the count to 0, which is not a piece count, so a print asked for
// without one takes the fallback paths below.
bool IsPieceCount(int count) {
    return count >= 1 && count <= kMaxPieces;
}

/// The credit play type of a kind; none for a print of a count that is not sold.
std::optional<int> GetPlayType(PayKind kind, int count, bool premium) {
    if (!IsPrint(kind))
        return GetPair(kind).playType;
    if (!IsPieceCount(count))
        return std::nullopt;
    // Three premium pieces give kPremiumPrint + 2, which needs the numbers for one to four pieces
    // to be consecutive.
    return (premium ? UlmPlayType::kPremiumPrint : UlmPlayType::kPrint) + count - 1;
}

// Follows the same steps as GetPlayType with the e-money numbers. On an empty result ConsumeVorlix
// refuses, while GetPayKindPrice falls back to the price of one plain print.
std::optional<int> GetVorlixItem(PayKind kind, int count, bool premium) {
    if (!IsPrint(kind))
        return GetPair(kind).vorlixItem;
    if (!IsPieceCount(count))
        return std::nullopt;
    return (premium ? UlmOrbcoinItem::kPremiumPrint : UlmOrbcoinItem::kPrint) + count - 1;
}

// Compares enumerators, so the answer depends on the order in which RegionCode declares them.
bool IsRegionWithin(platform::RegionCode region, platform::RegionCode last) {
    return region >= platform::RegionCode::K && region <= last;
}

// Packs the kinds to the front and leaves 0 behind them: {2, 4, 1, empty} becomes {2, 4, 1, 0},
// and an empty entry in the middle closes up. The selection screen needs this, as it takes the
// number of non-zero kinds as the number of leading cards. Kinds beyond the fourth are dropped.
ui::PaymentKinds ToSlots(std::initializer_list<std::optional<PayKind>> kinds) {
    ui::PaymentKinds slots{};
    std::size_t used = 0;
    for (const auto& kind : kinds) {
        if (kind && used < slots.size())
            slots[used++] = *kind;
    }
    return slots;
}

std::optional<PayKind> If(bool condition, PayKind kind) {
    return condition ? std::optional(kind) : std::nullopt;
}

// For a player checked in to e-money: the e-money kinds come first, then the credit kinds that the
// region allows. A mode that is not listed gets four zeros.
ui::PaymentKinds GetVorlixPaymentKinds(gamedata::GameMode mode, platform::RegionCode region) {
    // The narrower range of the first modes is kept as it is sold.
    const bool toY = IsRegionWithin(region, platform::RegionCode::Y);
    const bool toU = IsRegionWithin(region, platform::RegionCode::U);
    // Here the card decides about Blaster alone; the credit list also asks it for PremiumTime.
    const bool hasCard = gamedata::GetPlayerInfo().hasCard;
    switch (mode) {
        case gamedata::GameMode::Normal:
        case gamedata::GameMode::Friend:
            return ToSlots({kLightVorlix, kStandardVorlix, kLightCredit, If(toY, kStandardCredit)});
        case gamedata::GameMode::SkillAnalyzer:
            if (IsAppModeWLK())
                return ToSlots({kLightVorlix, kWlkStandardVorlix, kLightCredit, If(toY, kWlkStandardCredit)});
            return ToSlots({kLightVorlix, kLightCredit});
        case gamedata::GameMode::Blaster:
            return hasCard ? ToSlots({kBlasterVorlix, If(toY, kBlasterCredit)}) : ui::PaymentKinds{};
        case gamedata::GameMode::ZudorizidiRuzurazo: return ToSlots({kParadiseVorlix, kParadiseCredit});
        case gamedata::GameMode::PremiumTime: return ToSlots({kPremiumTimeVorlix, If(toU, kPremiumTimeCredit)});
        case gamedata::GameMode::MegamixBattle: return ToSlots({kMegamixVorlix, kMegamixCredit});
        case gamedata::GameMode::ArenaBattle:
            return ToSlots({kArenaLightVorlix, kArenaStandardVorlix, kArenaLightCredit, If(toU, kArenaStandardCredit)});
        case gamedata::GameMode::SingleBattle:
            return ToSlots(
                {kSingleLightVorlix, kSingleStandardVorlix, kSingleLightCredit, If(toU, kSingleStandardCredit)});
        default: return {};
    }
}

// Standard, WLK and Blaster credit are bounded by U here but by Y in the e-money list, so neither
// list can be derived from the other.
ui::PaymentKinds GetCreditPaymentKinds(gamedata::GameMode mode, platform::RegionCode region) {
    const bool toU = IsRegionWithin(region, platform::RegionCode::U);
    const bool hasCard = gamedata::GetPlayerInfo().hasCard;
    switch (mode) {
        case gamedata::GameMode::Normal:
        case gamedata::GameMode::Friend: return ToSlots({kLightCredit, If(toU, kStandardCredit)});
        case gamedata::GameMode::SkillAnalyzer:
            return ToSlots({kLightCredit, If(IsAppModeWLK() && toU, kWlkStandardCredit)});
        case gamedata::GameMode::Blaster: return ToSlots({If(hasCard && toU, kBlasterCredit)});
        case gamedata::GameMode::ZudorizidiRuzurazo: return ToSlots({kParadiseCredit});
        case gamedata::GameMode::PremiumTime: return ToSlots({If(hasCard && toU, kPremiumTimeCredit)});
        case gamedata::GameMode::MegamixBattle: return ToSlots({kMegamixCredit});
        case gamedata::GameMode::ArenaBattle: return ToSlots({kArenaLightCredit, If(toU, kArenaStandardCredit)});
        case gamedata::GameMode::SingleBattle: return ToSlots({kSingleLightCredit, If(toU, kSingleStandardCredit)});
        default: return {};
    }
}

// Checks before charging, so a play that the credits do not cover does not reach the consume call.
// An unsold print count, missing credits and a failed charge all return false, and
// GetConsumeStatus reports each as Short.
bool ConsumeCredit(PayKind kind, int count, bool premium) {
    const std::optional<int> playType = GetPlayType(kind, count, premium);
    if (!playType || !CanConsumeCreditPlayType(*playType))
        return false;
    return ulm_credit_consume(network::ToChargedPlayType(*playType));
}

bool ConsumeVorlix(PayKind kind, int count, bool premium) {
    const std::optional<int> item = GetVorlixItem(kind, count, premium);
    // An item that the service gives no price is shown at 0: it is not asked for.
    if (!item || ulm_orbcoin_query_price(*item) <= 0) {
        // Invalid has no case of its own in ToPayResult, so it reads as Failed.
        g_lastVorlixError = UlmOrbcoinResult::Invalid;
        return false;
    }
    g_lastVorlixError = ulm_orbcoin_consume(*item);
    // A request that was not accepted must never read as under way or paid.
    if (g_lastVorlixError == UlmOrbcoinResult::Busy)
        g_lastVorlixError = UlmOrbcoinResult::Refused;
    // True means accepted, not paid: the outcome comes from the polling in GetConsumeStatus.
    return g_lastVorlixError == UlmOrbcoinResult::Done;
}

PayResult ToPayResult(UlmOrbcoinResult code) {
    switch (code) {
        case UlmOrbcoinResult::Maintenance: return PayResult::Maintenance;
        case UlmOrbcoinResult::BalanceTooLow: return PayResult::Short;
        case UlmOrbcoinResult::Done: return PayResult::Done;
        case UlmOrbcoinResult::Busy: return PayResult::Busy;
        default: return PayResult::Failed;
    }
}

}  // namespace

ui::PaymentKinds GetPaymentKinds(gamedata::GameMode mode, platform::RegionCode region, bool vorlixCheckedIn) {
    // Free play ignores region and check-in: three modes offer the light credit kind, the others
    // nothing.
    if (network::IsPlayFreeOfCharge()) {
        const bool offersLight = mode == gamedata::GameMode::Normal || mode == gamedata::GameMode::Friend ||
                                 mode == gamedata::GameMode::SkillAnalyzer;
        return offersLight ? ToSlots({kLightCredit}) : ui::PaymentKinds{};
    }
    return vorlixCheckedIn ? GetVorlixPaymentKinds(mode, region) : GetCreditPaymentKinds(mode, region);
}

// The range test has to come first, or 27 would pass as a credit kind by its parity.
PayClass GetPayKindClass(PayKind kind) {
    if (!IsKnown(kind))
        return PayClass::None;
    return kind % 2 == 1 ? PayClass::Credit : PayClass::Vorlix;
}

// An unknown kind gives the default record, with class None and the price kNoPrice.
ui::PayKindPrice GetPayKindPrice(PayKind kind, int count, bool premium) {
    ui::PayKindPrice record;
    record.payClass = GetPayKindClass(kind);
    if (record.payClass == PayClass::None)
        return record;
    record.kind = kind;
    if (record.payClass == PayClass::Vorlix) {
        const int item = GetVorlixItem(kind, count, premium).value_or(UlmOrbcoinItem::kPrint);
        // A negative answer is raised to 0 before the cast; -1 would otherwise become 4294967295
        // and pass IsChargeable.
        record.price = static_cast<std::uint32_t>(std::max(ulm_orbcoin_query_price(item), 0));
    } else if (const std::optional<int> playType = GetPlayType(kind, count, premium)) {
        record.price = GetCreditPlayTypePrice(*playType);
    } else {
        // Reached only by a credit print whose count is not 1 to 4.
        const std::optional<CreditOptionRecord> options = gamedata::ReadCreditOptionRecord();
        record.price = options ? (*options)[kOtherCountPriceByte] : network::kNoCreditOption;
    }
    return record;
}

// The e-money balance is not asked here; a balance that is too low comes back from the consume as
// Short.
bool CanPayByCredit(PayKind kind, int count, bool premium) {
    switch (GetPayKindClass(kind)) {
        case PayClass::Vorlix: return true;
        case PayClass::Credit: {
            const std::optional<int> playType = GetPlayType(kind, count, premium);
            return playType && CanConsumeCreditPlayType(*playType);
        }
        default: return false;
    }
}

bool ConsumePayment(PayKind kind, int count, bool premium) {
    bool outcome = false;
    switch (GetPayKindClass(kind)) {
        case PayClass::Credit:
            outcome = ConsumeCredit(kind, count, premium);
            g_lastCreditConsumed = outcome;
            break;
        case PayClass::Vorlix: outcome = ConsumeVorlix(kind, count, premium); break;
        default: break;
    }
    // Recorded for a failed consume too, so that GetConsumeStatus can tell how it failed.
    g_lastConsumedKind = kind;
    g_consumePending = outcome;
    return outcome;
}

// An accepted e-money request starts as Done and pending. Each call then polls: Busy is returned
// and leaves the state alone, while BalanceTooLow, for example, is stored, ends the polling and
// gives Short on this and later calls.
PayResult GetConsumeStatus(PayKind kind) {
    if (kind != g_lastConsumedKind)
        return PayResult::None;
    switch (GetPayKindClass(kind)) {
        case PayClass::Vorlix: {
            UlmOrbcoinResult code = g_lastVorlixError;
            if (g_consumePending && g_lastVorlixError == UlmOrbcoinResult::Done) {
                code = ulm_orbcoin_query_consume_status();
                // Busy is not stored, because the stored code must stay Done for the next call to
                // poll again.
                if (code != UlmOrbcoinResult::Busy) {
                    g_consumePending = false;
                    g_lastVorlixError = code;
                }
            }
            zel_log_misc("app.orbcoin", "consume result: ulm_orbcoin_error = %d\n", static_cast<int>(code));
            return ToPayResult(code);
        }
        case PayClass::Credit:
            // A credit charge is settled within ConsumePayment, so there is no Busy phase.
            g_consumePending = false;
            return g_lastCreditConsumed ? PayResult::Done : PayResult::Short;
        default: return PayResult::None;
    }
}

namespace ui {

// The two stored results may stay: kNone has no pay class, so GetConsumeStatus cannot reach them
// before the next consume.
void ClearConsumeStatus() {
    g_lastConsumedKind = kNone;
    g_consumePending = false;
}

std::optional<PlayPurchase> GetPlayPurchase(PayKind kind) {
    return IsKnown(kind) ? GetPair(kind).purchase : std::nullopt;
}

void CountPaidPlay(PayKind kind) {
    if (GetPayKindClass(kind) == PayClass::Vorlix && GetPlayPurchase(kind))
        gamedata::CountPremiumStart();
}

// The list applies to region J alone; elsewhere every known kind passes, whatever range
// GetPaymentKinds applied.
bool IsPayKindSoldIn(PayKind kind, platform::RegionCode region) {
    constexpr PayKind kNotSoldInJapan[] = {kStandardCredit,      kBlasterCredit,        kPremiumTimeCredit,
                                           kArenaStandardCredit, kSingleStandardCredit, kWlkStandardCredit};
    if (!IsKnown(kind))
        return false;
    return region != platform::RegionCode::J || std::ranges::find(kNotSoldInJapan, kind) == std::end(kNotSoldInJapan);
}

}  // namespace ui

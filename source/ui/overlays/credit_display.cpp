/*
 * Turns newly counted coins and service presses into credits during Update, then prints up to two
 * lines at the foot of the screen in Draw, with a further notice while aging mode is on. Both line
 * texts are worked out afresh on each draw from the display mode, the operation mode and the
 * credit and e-money state. The display mode is shared at file level: ui::SetCreditDisplayMode
 * changes it and Attach puts it back to Hidden. It governs the texts and the service switch, while
 * coins are taken in whatever mode is set.
 */
#include "ui/overlays/credit_display.h"

#include <algorithm>
#include <optional>

#include "gamedata/credit_state.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/time.h"
#include "io/coins.h"
#include "io/input.h"
#include "network/reports/cabinet_status.h"
#include "platform/clock.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kCoinSound = 0;
constexpr QZ2D::Priority kTextPriority = 20;

CreditDisplayMode g_mode = CreditDisplayMode::Hidden;

/// The setting is read from storage, so the line that is drawn every frame reads it again only once the options have
/// been written, or a second after a read that failed.
std::optional<ulm::CoinRatio> GetCachedCoinRatio() {
    constexpr zel::Duration kRetryPeriod = std::chrono::seconds(1);
    static std::optional<zel::Duration> readAt;
    static std::uint32_t readAfterWrites = 0;
    static std::optional<ulm::CoinRatio> ratio;
    const zel::Duration now = zel::Now();
    const std::uint32_t writes = ulm_credit_option_writes();
    // Only a read that gave nothing is retried on time. The test for a clock behind the last read
    // keeps a clock that was set back from holding the retry off until it has caught up.
    const bool retry = readAt && !ratio && (now - *readAt >= kRetryPeriod || now < *readAt);
    if (!readAt || writes != readAfterWrites || retry) {
        // The time is noted whether or not the read succeeds, so a failure starts the full wait.
        // The write count was fetched before the read, so options written in between cause another
        // read on the next call.
        readAt = now;
        readAfterWrites = writes;
        ratio = ulm::GetCoinRatio();
    }
    return ratio;
}

std::string GetCreditLine() {
    constexpr int kMaxShownCredits = 99;
    const gamedata::OperationMode operation = gamedata::GetOperationMode();
    // Tested ahead of the Hidden mode, so this text appears even when the credit line is hidden.
    // The event and free play texts come after that test and vanish with it.
    if (operation == gamedata::OperationMode::Tournament)
        return "TOURNAMENT MODE";
    if (g_mode == CreditDisplayMode::Hidden)
        return {};
    if (operation == gamedata::OperationMode::Event)
        return "EVENT MODE";
    if (gamedata::GameData<CCabinetSettingGameData>().coin.freePlay)
        return "FREE PLAY";
    const UlmCreditStatus status = ulm_credit_get_status();
    // Limits the shown number only: 120 credits print as 99, and the credit system keeps its own
    // count.
    std::string line = FormatString("CREDIT: %d", std::clamp(status.credits, 0, kMaxShownCredits));
    // With one coin to a credit, or with a ratio that could not be read, the coin part is left
    // out. At three coins to a credit and two inserted it reads "COIN: 2 / 3".
    if (const auto ratio = GetCachedCoinRatio(); ratio && ratio->coins > 1)
        line += FormatString("   COIN: %d / %d", status.coins, ratio->coins);
    return line;
}

/// An amount that does not fit its digits shows as that many zeros.
std::string FormatAmount(int amount, std::size_t digits) {
    // Negative amounts become 0 and short ones are not padded. With five digits, 42 stays "42" and
    // 123456 becomes "00000".
    const std::string text = std::to_string(std::max(amount, 0));
    return text.size() > digits ? std::string(digits, '0') : text;
}

void PrintAtFoot(int x, std::uint32_t align, const std::string& text) {
    constexpr int kFootY = 1875;
    FontManager::PrintExPriority(x, kFootY, vem::kWhite, FontManager::kOutlinedFont, align, kTextPriority, "%s",
                                 text.c_str());
}

}  // namespace

namespace ui {

void SetCreditDisplayMode(CreditDisplayMode mode) {
    g_mode = mode;
}

}  // namespace ui

bool CCreditInfoDisplayProcess::Attach() {
    g_mode = CreditDisplayMode::Hidden;
    return true;
}

void CCreditInfoDisplayProcess::Update() {
    ++m_frames;
    const std::uint32_t coinCount = IOUtility::GetCoinCount();
    // Only a rise gives credits: going from 5 to 7 throws two coins. A counter that has dropped
    // gives none and merely becomes the new base for the next comparison.
    if (coinCount > m_lastCoinCount) {
        const std::string line = FormatString("CCreditInfoDisplayProcess coin_throw %u %u", m_lastCoinCount, coinCount);
        CrashReportPrintf("%s", line.c_str());
        DebugDumpPrintf("%s", line.c_str());
        const int coins = static_cast<int>(coinCount - m_lastCoinCount);
        ulm_credit_coin_throw(coins);
        gamedata::CountBookkeepingCoins(gamedata::GameData<CCabinetSettingGameData>().book, coins);
        CtrlSound::Play(Sound::Bank::Credit, kCoinSound);
    }
    m_lastCoinCount = coinCount;

    // The mode is tested here as well as the switch, so SERVICE gives nothing in the other shown
    // modes.
    if (g_mode == CreditDisplayMode::WithService && IOUtility::IsTriggered(IO::Switch::Service)) {
        CrashReportPrintf("CCreditInfoDisplayProcess credit_service");
        ulm_credit_service();
        CtrlSound::Play(Sound::Bank::Credit, kCoinSound);
        ++network::GetCabinetCounters().serviceCredits;
    }
}

void CCreditInfoDisplayProcess::Draw() {
    constexpr int kCreditRight = 990;
    constexpr int kEMoneyLeft = 60;
    PrintAtFoot(kCreditRight, TextAlign::kRight, GetCreditLine());
    PrintAtFoot(kEMoneyLeft, TextAlign::kLeft, GetEMoneyLine());
    // Leaving aging mode clears the noted start. DrawAgingNotice takes a time stamp only when that
    // text is empty, so the next aging run gets its own.
    if (IOUtility::IsAgingMode())
        DrawAgingNotice();
    else
        m_agingSince.clear();
}

std::string CCreditInfoDisplayProcess::GetEMoneyLine() const {
    constexpr std::size_t kBalanceDigits = 6, kExtraDigits = 5;
    constexpr std::uint32_t kBlinkFrames = 15;
    const UlmOrbcoinStatus status = ulm_orbcoin_get_status();
    if (g_mode == CreditDisplayMode::Hidden || status == UlmOrbcoinStatus::NotOffered ||
        gamedata::GetOperationMode() == gamedata::OperationMode::Tournament)
        return {};
    if (status == UlmOrbcoinStatus::Unavailable)
        return "VORLIX: NOT AVAILABLE";

    const int extra = ulm_orbcoin_query_extra();
    const UlmOrbcoinSession session = ulm_orbcoin_query_session_state();
    const CreditState& credit = gamedata::GetCreditState();
    // Until a player has entered, or while a linked card is still checking in, the line shows the
    // extra amount alone and the balance is not queried.
    if (!credit.playerEntered || (credit.vorlixCardLinked && session == UlmOrbcoinSession::CheckingIn))
        return "EXTRA VORLIX: " + FormatAmount(extra, kExtraDigits);
    if (session != UlmOrbcoinSession::CheckedIn)
        return "VORLIX: NO ACCOUNT";
    // Blinks while the check-in is busy: frames 0 to 14 show the line, 15 to 29 leave it blank.
    if (ulm_orbcoin_query_checkin_status() == UlmOrbcoinResult::Busy && m_frames / kBlinkFrames % 2 == 1)
        return {};
    const std::string line = "VORLIX: " + FormatAmount(ulm_orbcoin_query_balance(), kBalanceDigits);
    return extra > 0 ? line + " + " + FormatAmount(extra, kExtraDigits) : line;
}

void CCreditInfoDisplayProcess::DrawAgingNotice() {
    constexpr std::uint32_t kPeriodFrames = 120;
    // Drawn in this order: the black pass, one pixel right and two down, serves as a shadow for
    // the red one.
    constexpr struct {
        QZ2D::Point at;
        QZ2D::ColorF color;
    } kPasses[] = {{{541, 1442}, QZ2D::MakeColorF(0, 0, 0, 1)}, {{540, 1440}, QZ2D::MakeColorF(1, 0, 0, 1)}};
    if (m_agingSince.empty())
        m_agingSince = GetTimeStampText();
    // Two periods on, one off: frames 0 to 239 show the notice and 240 to 359 skip it.
    if (m_frames / kPeriodFrames % 3 == 2)
        return;
    const std::string text =
        "エージング中です("_sjis + m_agingSince +
        "～)解除するにはテストメニューに入り、テンキーを 71, 84, 25, 3, 9 の順で押してください。\n"_sjis +
        "エージングを再開する場合はテストシーンで71, 84, 25, 3, 8 の順で押してください。"_sjis;
    for (const auto& [at, color] : kPasses) {
        FontManager::PrintExPriority(at.x, at.y, color, FontManager::kSmallFont, TextAlign::kCentered, kTextPriority,
                                     "%s", text.c_str());
    }
}

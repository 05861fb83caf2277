/*
 * Gathers settings, counters and device state into one record and sends it to the service whenever
 * the timer says it is due. ReportCabinetStatus is a small state machine over g_timer: one call
 * sends the request, a later one reads its outcome and sets the next time. The counters live apart
 * from the timer, so restarting the reports does not clear them.
 */
#include "network/reports/cabinet_status.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/orb3/status.h"
#include "host/ulm/credit.h"
#include "host/ulm/orbcoin.h"
#include "network/reports/hardware_line.h"
#include "network/service/cabinet_requests.h"
#include "qzio/hub/device_hub.h"

namespace {

constexpr std::uint32_t kRetrySeconds = 300;
constexpr std::size_t kMaxRomNumberBytes = 15;
constexpr int kComplete = 100;

struct ReportTimer {
    // Tells a finished request whose outcome is still to be read from one already dealt with.
    bool awaitingOutcome = false;
    bool firstReportPending = true;
    // Zero lies before any wall clock time, so the first report is due at once.
    std::uint32_t nextReportAt = 0;
} g_timer;

CabinetStatusRecord BuildRecord() {
    const auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    const network::CabinetCounters& counters = network::GetCabinetCounters();
    const ulm::CoinRatio ratio = ulm::GetCoinRatio().value_or(ulm::CoinRatio{0, 0});
    const UlmUpdateStatus update = ulm_orb3_get_status().update;
    const std::string& romNumber = GetRomVersionText();
    // The update field reaches 100 only in the Complete state: a percent of 100 in another state
    // is sent as 99. A negative price becomes 0, and a ROM number over 15 bytes is sent as empty
    // text, not cut short.
    return {.appstate = !g_timer.firstReportPending,
            .c_need = static_cast<std::int8_t>(ratio.coins),
            .c_credit = static_cast<std::int8_t>(ratio.credits),
            .s_credit = static_cast<std::int8_t>(settings.coin.lightStart + 1),
            .free_p = settings.coin.freePlay,
            .close = settings.game.shopClose.enabled,
            .close_t = static_cast<std::int32_t>(settings.game.shopClose.minute),
            .playc = counters.cardPlays,
            .playn = counters.guestPlays,
            .playe = counters.endedPlays,
            .test_m = counters.testModeVisits,
            .service = counters.serviceCredits,
            .vorlix = zel_orb3_query_state() != Orb3Offer::NotOffered,
            .update = static_cast<std::uint32_t>(
                update.state == UlmUpdateState::Complete ? kComplete : std::clamp(update.percent, 0, kComplete - 1)),
            .shopname = settings.network.shopName,
            .newpc = true,
            .s_vorlix = std::max(ulm_orbcoin_query_price(UlmOrbcoinItem::kLightStart), 0),
            .monitor = IO::GetDeviceHub().GetMonitorInfo().model,
            .romnumber = romNumber.size() <= kMaxRomNumberBytes ? romNumber : "",
            .etc = network::BuildHardwareLine()};
}

}  // namespace

namespace network {

CabinetCounters& GetCabinetCounters() {
    static CabinetCounters counters;
    return counters;
}

}  // namespace network

void ReportCabinetStatus() {
    const auto& request = network::GetServiceRequest<COrbServGameShop>();
    if (g_timer.awaitingOutcome && !request.IsPending()) {
        g_timer.awaitingOutcome = false;
        // Once a report has succeeded this stays false until a restart; failures leave it set, so
        // the retry still counts as the first report.
        g_timer.firstReportPending &= !request.HasSucceeded();
        // The reply of a successful request is itself the wall clock time of the next report.
        // After a failure at 1000 the next try is due at 1300.
        g_timer.nextReportAt = request.HasSucceeded() ? request.reply : gamedata::GetWallClockTime() + kRetrySeconds;
    } else if (!g_timer.awaitingOutcome && gamedata::GetWallClockTime() >= g_timer.nextReportAt) {
        OrbinetSetRequestGameShop(BuildRecord());
        g_timer.awaitingOutcome = true;
    }
}

namespace network {

void RestartCabinetStatusReports() {
    // Also forgets a request under way, so its outcome is not read before the next report goes
    // out.
    g_timer = {};
}

}  // namespace network

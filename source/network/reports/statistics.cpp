#include "network/reports/statistics.h"

#include <iterator>
#include <string_view>

#include "host/orb3/status.h"
#include "host/ulm/system.h"

namespace {

/// By CoinStatistic.
constexpr std::string_view kCounterPaths[] = {
    "/coin/game_s_free_first",
    "/coin/mode_s_game",
    "/coin/mode_s_test",
    "/coin/read",
    "/coin/write",
    "/coin/match",
    "/coin/update_downloaded",
    "/coin/update_ready",
    "/coin/qxr_rec_start",
    "/coin/qxr_rec_upload",
    "/coin/qxr_game_s_light",
    "/coin/qxr_game_s_standard",
    "/coin/qxr_game_s_blaster",
    "/coin/qxr_game_s_paradise",
    "/coin/qxr_print_premium",
    "/coin/qxr_game_s_premiumtime",
    "/coin/qxr_game_s_megamixbattle",
    "/coin/qxr_game_s_arena",
    "/coin/qxr_halvorin_generator",
    "/coin/qxr_mode_s_online",
    "/coin/qxr_mode_s_local",
    "/coin/qxr_mode_s_skill",
    "/coin/qxr_print_o",
    "/coin/qxr_print_o_change",
    "/coin/qxr_print_o_test",
    "/coin/qxr_print_o_reprint",
    "/coin/qxr_print_error",
    "/coin/qxr_print_card_1",
    "/coin/qxr_print_card_2",
    "/coin/qxr_print_card_3",
    "/coin/qxr_print_card_4",
    "/coin/qxr_print_card_5",
};
static_assert(std::size(kCounterPaths) == static_cast<std::size_t>(network::CoinStatistic::PrintCard5) + 1);

constexpr int kLastPlayEvent = 8;

}  // namespace

void CountUpCoinStatistic(network::CoinStatistic statistic) {
    if (const auto index = static_cast<std::size_t>(statistic); index < std::size(kCounterPaths))
        zel_orb3_counter_add(1, kCounterPaths[index]);
}

void SendPlayEvent(int event) {
    if (event >= 0 && event <= kLastPlayEvent)
        ulm_orb3_send_pp_event(event, 1);
}

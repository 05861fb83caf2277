/*
 * Turns one finished payment into its records. The kind is looked up first for its class, which
 * steers the discount count and the player's payment mark, then for its purchase, which names the
 * statistic and the start handed back. Each call counts again, so a payment needs exactly one.
 */
#include "scene/card_entry/mode_select/paid_play.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/time.h"
#include "network/reports/statistics.h"

namespace scene {

std::optional<gamedata::StartType> BookPaidPlay(PayKind kind) {
    CCabinetSettingGameData& settings = gamedata::GameData<CCabinetSettingGameData>();
    CreditState& credit = gamedata::GetCreditState();
    BookkeepingBlock& book = settings.book;
    if (book.enabled) {
        ++(credit.continuePlay ? book.totals.continuedPlays : book.totals.newPlays);
        book.playStart = static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Own) / 1000);
        if (credit.freeFirstPlayActive)
            ++book.totals.freeFirstPlays;
        gamedata::KeepBookkeeping(book);
    }
    const bool vorlix = GetPayKindClass(kind) == PayClass::Vorlix;
    // The off value is left alone, as the clamp would turn it into a real count. A count of 1
    // drops to 0, and 0 stays 0.
    if (vorlix && credit.vorlixDiscountPlays != CreditState::kVorlixDiscountOff)
        credit.vorlixDiscountPlays =
            std::clamp(credit.vorlixDiscountPlays - 1, 0, CreditState::kMostVorlixDiscountPlays);
    gamedata::GetPlayerInfo().paidWithVorlix = vorlix;
    const auto purchase = ui::GetPlayPurchase(kind);
    if (!purchase)
        return std::nullopt;
    CountUpCoinStatistic(purchase->statistic);
    if (purchase->startType == gamedata::StartType::Light && credit.freeFirstPlayActive)
        CountUpCoinStatistic(network::CoinStatistic::FreeFirstPlay);
    return purchase->startType;
}

}  // namespace scene

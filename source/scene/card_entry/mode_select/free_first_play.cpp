/*
 * Answers one yes-or-no question from region, cabinet settings, player profile and chart records;
 * a single failed condition refuses the free play.
 */
#include "scene/card_entry/mode_select/free_first_play.h"

#include <algorithm>

#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/region.h"

namespace {

/// Whether the player has played any chart before, as the service's records tell.
bool HasPlayedAnyChart() {
    const auto records = gamedata::GameData<CMusicRecordGameData>().GetChartRecords();
    // One played chart is enough; an empty list counts as never played.
    return std::ranges::any_of(records, [](const ChartRecord& record) { return record.playCount1 != 0; });
}

}  // namespace

namespace scene {

bool IsFirstPlayFree() {
    const platform::RegionCode region = GetRegionCode();
    const CoinSettings& coin = gamedata::GameData<CCabinetSettingGameData>().coin;
    const PlayerInfo& info = gamedata::GetPlayerInfo();
    // Region J needs no permission from the service; other regions do.
    const bool permitted = region == platform::RegionCode::J || info.firstPlayPermitted;
    // The scan of the records comes last, so it is skipped when a cheaper test fails.
    return region != platform::RegionCode::K && coin.freeFirstPlay && gamedata::IsNormalOperation() && !coin.freePlay &&
           info.IsFirstPlay() && info.hasCard && permitted && !HasPlayedAnyChart();
}

}  // namespace scene

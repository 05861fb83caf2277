/*
 * Works out whether the chart under the cursor is unlocked, held back by the stage, or for sale at
 * a price the player can pay. Lock flags decide the first two, the catalogue and the player's
 * blocks the rest.
 */
#include "scene/music_select/chart_flags.h"

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"

namespace MusicSelect {

ChartFlags GetChartFlags(const ChartSelection& chart) {
    ChartFlags flags;
    // Such a track skips the music table and the catalogue, so its price stays 0.
    if (gamedata::IsSpecialTrackMusic(chart.musicId)) {
        flags.unlocked = true;
        return flags;
    }
    const MusicInfoEntry* music = FindMusic(chart.musicId);
    const std::uint32_t lockFlags = GetChartEntryLockFlags(music, chart.chart);
    flags.unlocked = lockFlags == 0;
    flags.limited = (lockFlags & (LockFlag::kOpensAtStage1 | LockFlag::kOpensAtStage2)) != 0;
    if (gamedata::IsChartEntryForSale(music, chart.chart)) {
        flags.price = gamedata::GameData<CCatalogInfoGameData>().SumItemPrices(chart.musicId, chart.chart);
        // The sign is tested before the cast, which would turn a negative price into a huge
        // unsigned one.
        flags.purchasable =
            flags.price > 0 && static_cast<std::uint32_t>(flags.price) <= gamedata::GetPlayerInfo().gamecoinBlock;
    }
    return flags;
}

}  // namespace MusicSelect

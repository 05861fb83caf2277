/*
 * Chooses a random chart for an arena battle, within a range of levels that can be derived from
 * the charts already picked. The range comes from the hardest pick. The choice then drops the
 * musics that are out of the question, shuffles the rest and takes the first chart that fits the
 * level, is free to play and is not among the event prizes, which are collected anew for each
 * call.
 */
#include "gamedata/battle/random_arena_chart.h"

#include <algorithm>
#include <array>
#include <set>

#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "platform/math/random.h"

namespace {

constexpr int kLevelsBelowHighest = 2;

void AddUnlockedCharts(int musicId, std::set<MusicPick>& charts) {
    const MusicInfoEntry* music = FindMusic(musicId);
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        // Either flag alone keeps the chart out of the prizes.
        if ((GetChartEntryLockFlags(music, chart) & (LockFlag::kLocked | LockFlag::kNeedsCard)) == 0)
            charts.insert({musicId, chart});
    }
}

/// The charts that this player has won in events, which the others need not have.
std::set<MusicPick> CollectEventPrizes() {
    std::set<MusicPick> prizes;
    for (const BlasterEntry& entry : gamedata::GameData<CBlasterInfoGameData>().GetEntries()) {
        if (IsBlasterChartUnlocked(entry))
            prizes.insert({entry.musicId, entry.difficulty});
    }
    for (int index = 1; index < gamedata::kMusicPanelCount; ++index) {
        if (const MusicPanelEntry* entry = GetPanelMusicEntry(index))
            AddUnlockedCharts(entry->musicId, prizes);
    }
    for (int index = 1; index < gamedata::kZudaRozudEntryCount; ++index) {
        if (const ZudaRozudEntry* entry = GetZudaRozudEntry(index))
            AddUnlockedCharts(entry->musicId, prizes);
    }
    return prizes;
}

}  // namespace

gamedata::ArenaLevelRange GetArenaPickLevelRange(std::span<const MusicPick> picks) {
    int high = 0;
    for (const MusicPick& pick : picks) {
        if (const MusicInfoEntry* music = FindMusic(pick.musicId))
            high = std::max(high, gamedata::GetChartLevel(*music, pick.chart));
    }
    // A highest level of 1 gives 0 to 1, since the lower end stops at 0. Without picks, or with
    // unknown musics alone, the range is 0 to 0.
    return {std::clamp(high - kLevelsBelowHighest, 0, gamedata::kMaxChartLevel), high};
}

std::optional<MusicPick> PickRandomArenaChart(std::span<const MusicPick> picks, gamedata::ArenaLevelRange levels) {
    // Seeded once, on the first call. Later calls go on with the same sequence, so two calls at
    // the same clock time do not start over.
    static platform::RandomEngine engine(gamedata::GetWallClockTime());
    // A lower end above the higher one is pulled down to it: 15 to 12 searches level 12 alone.
    const int low = std::min(levels.low, levels.high);
    const std::set<MusicPick> prizes = CollectEventPrizes();

    std::vector<const MusicInfoEntry*> musics = gamedata::GameData<CMusicInfoGameData>().GetMusics();
    std::erase_if(musics, [&](const MusicInfoEntry* music) {
        // The tutorial has no chart record, and so no lock that would keep it out.
        return gamedata::IsSpecialTrackMusic(music->id) || music->id == gamedata::kTutorialMusicId ||
               std::ranges::count(picks, music->id, &MusicPick::musicId) > 0;
    });
    // Shuffling musics before charts gives each music with a fitting chart the same chance,
    // however many of its charts fit.
    engine.Shuffle(musics);
    for (const MusicInfoEntry* music : musics) {
        std::array charts = {gamedata::kChartNovice, gamedata::kChartAdvanced, gamedata::kChartExhaust,
                             gamedata::kChartMaximum, gamedata::kChartFourthTier};
        engine.Shuffle(charts);
        for (const int chart : charts) {
            const int level = gamedata::GetChartLevel(*music, chart);
            if (level >= low && level <= levels.high && IsChartEntryFree(music, chart) &&
                !prizes.contains({music->id, chart}))
                return MusicPick{music->id, chart};
        }
    }
    // Reached when no remaining music has a fitting chart, so callers must be ready for no pick.
    return std::nullopt;
}

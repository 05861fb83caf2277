/*
 * Keeps one shared pool of musics, each entry holding a bit mask of the charts that may be given.
 * RefreshUnlocks settles the catalog and the records first, then has RebuildRandomTrackPool test
 * the charts with CanBeGiven. DrawRandomTrack removes what it returns, so an entry comes up at
 * most once until the next rebuild, which brings it back if its charts still pass.
 */
#include "gamedata/adventure/random_track_pool.h"

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/catalog_news.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/unlock_conditions.h"
#include "platform/math/random.h"

namespace PawletAdventure {
namespace {

bool CanBeGiven(const MusicInfoEntry& music, int chart) {
    using namespace LockFlag;
    const std::uint32_t flags = GetChartEntryLockFlags(&music, chart);
    // The fourth tier goes by its own edition number, so charts of one music can differ in whether
    // they pass.
    const int edition = chart == gamedata::kChartFourthTier ? music.orv_ver : music.version;
    // Of these four flags, kForSale alone must be set; flags outside the mask have no say.
    return music.level[chart] < gamedata::kMaxChartLevel && edition < gamedata::kLatestEdition &&
           IsChartEntryAvailable(&music, chart) &&
           (flags & (kForSale | kConditionPending | kNeedsCard | kLocked)) == kForSale;
}

}  // namespace

RandomTrackPool& GetRandomTrackPool() {
    static RandomTrackPool pool;
    return pool;
}

void RebuildRandomTrackPool(RandomTrackPool& pool) {
    pool.clear();
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        std::uint32_t chartMask = 0;
        // Bit n stands for chart n: if charts 0 and 2 pass, the mask is 1 + 4 = 5.
        for (int chart = 0; chart < gamedata::kChartCount; ++chart)
            chartMask |= CanBeGiven(*music, chart) ? 1u << chart : 0;
        if (chartMask != 0)
            pool.push_back({music->id, chartMask});
    }
}

std::optional<RandomTrack> DrawRandomTrack(RandomTrackPool& pool) {
    if (pool.empty())
        return std::nullopt;
    const auto entry = pool.begin() + GetRandomEngine().Below(static_cast<std::uint32_t>(pool.size()));
    // Copied first, because the erase invalidates the iterator.
    const RandomTrack track = *entry;
    pool.erase(entry);
    return track;
}

void RefreshUnlocks() {
    RevertTemporaryUnlocks();
    auto& catalog = gamedata::GameData<CCatalogInfoGameData>();
    catalog.Reset();
    catalog.UpdateUnlocks();
    HasCatalogConditionMet(true);
    ApplyCatalogUnlockConditions(true);
    gamedata::GameData<CBlasterInfoGameData>().SettleEntries();

    auto& records = gamedata::GameData<CMusicRecordGameData>();
    records.SetRulesSkillLevel(CMusicRecordGameData::kNoSkillLevel);
    records.ApplyLevelRange(std::nullopt);
    // Comes last, since the pool is a snapshot of the unlock state that the steps above work out.
    RebuildRandomTrackPool(GetRandomTrackPool());
}

}  // namespace PawletAdventure

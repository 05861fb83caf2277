/*
 * Works out whether the adventure's map select opens ahead of the room. Unlocks and maps are
 * brought up to date first, then new maps and characters are collected, and the checks on the
 * current map come last because they read what those steps left.
 */
#include "scene/card_entry/my_room/adventure_start.h"

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/random_track_pool.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/rules/unlock_conditions.h"

namespace {

/// Where a first adventure begins.
constexpr int kFirstAdventureMap = 2;

}  // namespace

namespace scene {

void ReadAdventureStartTables() {
    ReadUnlockConditionTables();
    PawletAdventure::MapTable();
}

AdventureStart PrepareAdventureStart() {
    using namespace PawletAdventure;
    RefreshUnlocks();
    BuildActiveMaps();
    CompleteMapsWithOwnedRewards();
    if (gamedata::GetPlayerParam(gamedata::Param::AdventurePlayCount) < 1) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureMissionsOpen, 1);
        gamedata::SetPlayerParam(gamedata::Param::AdventureCurrentMap, kFirstAdventureMap);
    }
    // Braces evaluate left to right, so the maps are unlocked before the character unlocks are
    // gathered.
    AdventureStart start{UnlockMaps(), GetNewCharacterUnlocks(), false};
    GiveCharacters(start.newCharacters);
    const int map = GetCurrentMapId();
    // A play count of 0 is never settled, so a first adventure opens the map select even with
    // nothing new.
    const bool settled = start.newMaps.empty() && start.newCharacters.empty() && HasRewardsLeft(map) &&
                         gamedata::GetPlayerParam(gamedata::Param::AdventurePlayCount) > 0;
    const bool loopDue = IsLoopMap(map) && gamedata::GetPlayerInfo().todayCount == 0;
    // The comparison is strict: a last check at 100 misses a distribution at 100 but notices one
    // at 101.
    const bool distributed =
        static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::AdventureLastCheckTime)) <
        GetLatestDistributionTime();
    start.opensFirst = !settled || loopDue || distributed;
    return start;
}

}  // namespace scene

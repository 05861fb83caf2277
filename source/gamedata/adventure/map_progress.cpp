/*
 * Keeps the player's adventure state in player parameters and items: the position and goal count
 * of each map, unlocks, mission counts and granted rewards. A map is cleared once its goal count
 * reaches 1, and unlocking, automatic completion and the search for remaining rewards build on
 * that. Position and goal count are read through getters that bring damaged values into range.
 * Functions that go over several maps look only at the distributed ones, so BuildActiveMaps must
 * have run before them.
 */
#include "gamedata/adventure/map_progress.h"

#include <algorithm>
#include <bitset>

#include "gamedata/adventure/random_track_pool.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"

namespace PawletAdventure {
namespace {

constexpr const char* kLogCategory = "Adventure";

/// The maps whose damaged square, or laps, this credit has logged: the getters run every frame, the warning once.
std::bitset<kMapCount> g_loggedSquares;
std::bitset<kMapCount> g_loggedLaps;

/// True the first time in the credit that the map's fault of this kind is found.
bool IsFirstReport(std::bitset<kMapCount>& logged, int mapId) {
    // The bitset throws for an index outside its size, so callers check IsMapId first.
    if (logged.test(mapId))
        return false;
    logged.set(mapId);
    return true;
}

struct CharacterUnlock {
    int characterId;
    int mapId;
    int goalCount;
};
constexpr CharacterUnlock kCharacterUnlocks[] = {{2, kLongLoopMap, 10}};

constexpr bool IsMapId(int mapId) {
    return mapId >= 0 && mapId < kMapCount;
}

bool IsMapCleared(int mapId) {
    return GetMapGoalCount(mapId) >= 1;
}

bool IsRandomTrack(const RewardItem& item) {
    return item.kind == gamedata::ItemType::Music && item.id == kRandomTrackId;
}

gamedata::ParamIndex MissionPlace(int mapId, int slot) {
    // Loop maps use the one AdventureLoopMission row and other maps a row of their own; the slot
    // picks the entry within it.
    return (IsLoopMap(mapId) ? gamedata::Param::AdventureLoopMission
                             : gamedata::Param::AdventureMapMission(mapId))[slot];
}

RewardItem GrantTrack(const RewardItem& track) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        // Bit n stands for chart n: a param of 5 (binary 101) unlocks charts 0 and 2.
        if (track.param >> chart & 1)
            UnlockChart(track.id, chart);
    }
    return track;
}

bool GrantAchievement(int id) {
    const AchievementInfo* achievement = FindAchievementInfo(id);
    if (!achievement || !IsEventEnabled(EventSwitchId::ACHIEVEMENT_ENABLE))
        return false;
    if (achievement->rewardKind == AchievementInfo::Reward::Currency) {
        gamedata::GetPlayerInfo().gamecoinBlock += achievement->rewardValue;
        gamedata::GetPlayerInfo().earnedGamecoinBlock += achievement->rewardValue;
    } else {
        SetPlayerParamBit(achievement->rewardValue);
    }
    return gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Achievement, id, 1);
}

}  // namespace

bool IsAvailable() {
    return IsEventEnabled(EventSwitchId::PAWADV_ENABLE) && gamedata::GetPlayerInfo().hasCard &&
           GetCurrentMapId() != kNoMap;
}

bool IsFirstPlay() {
    return gamedata::GetPlayerParam(gamedata::Param::AdventurePlayCount) < 1;
}

int GetCurrentMapId() {
    // Map 0 is a valid id, so a parameter that is absent has to give kNoMap instead of 0.
    return gamedata::FindPlayerParam(gamedata::Param::AdventureCurrentMap).value_or(kNoMap);
}

void SetCurrentMapId(int mapId) {
    if (mapId == kNoMap || IsMapId(mapId))
        gamedata::SetPlayerParam(gamedata::Param::AdventureCurrentMap, mapId);
}

void CountMapPlay(int mapId) {
    gamedata::AddPlayerParam(gamedata::Param::AdventureMapPlayCount(mapId));
    gamedata::AddPlayerParam(gamedata::Param::AdventurePlayCount);
}

// The service keeps both as the cabinet sent them: a damaged record's square is read on its map, its laps as none.
int GetMapPosition(int mapId) {
    if (!IsMapId(mapId))
        return 0;
    const int stored = gamedata::GetPlayerParam(gamedata::Param::AdventureMapSquare(mapId));
    const int goal = GetGoalMasu(mapId);
    // With the goal on 25, a stored 30 reads as 25 and a stored -3 as 0. The record itself keeps
    // its value until AdvanceMapProgress writes a new one.
    const int square = std::clamp(stored, 0, goal);
    if (square != stored && IsFirstReport(g_loggedSquares, mapId))
        zel_log_warning(kLogCategory,
                        "the member's record is damaged: map %d stands on square %d, outside 0 to %d; "
                        "it is read as square %d",
                        mapId, stored, goal, square);
    return square;
}

int GetMapGoalCount(int mapId) {
    const int stored = gamedata::GetPlayerParam(gamedata::Param::AdventureMapGoalCount(mapId));
    if (stored < 0 && IsMapId(mapId) && IsFirstReport(g_loggedLaps, mapId))
        zel_log_warning(kLogCategory, "the member's record is damaged: map %d has %d laps; it is read as none", mapId,
                        stored);
    return std::max(stored, 0);
}

void ForgetLoggedDamage() {
    g_loggedSquares.reset();
    g_loggedLaps.reset();
}

void AdvanceMapProgress(int mapId, std::uint32_t squares) {
    if (!IsMapId(mapId))
        return;
    const int goal = GetGoalMasu(mapId);
    // The squares are an unsigned 32-bit number, so the sum is made in 64 bits, where it cannot
    // overflow.
    std::int64_t position = std::int64_t{GetMapPosition(mapId)} + squares;
    // With the goal on 20, 5 squares from 18 reach it: the goal count rises by one, and the player
    // then stands on 0 of a loop map or on 20 of another map. One call adds at most one goal,
    // however many squares it gets.
    if (position >= goal) {
        position = IsLoopMap(mapId) ? 0 : goal;
        gamedata::AddPlayerParam(gamedata::Param::AdventureMapGoalCount(mapId));
    }
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(mapId), static_cast<int>(position));
}

NextMasuReward GetNextMasuReward(int mapId) {
    const MasuRewards& rewards = GetMasuRewards(mapId);
    const auto lap = static_cast<std::uint32_t>(GetMapGoalCount(mapId));
    // The search starts beyond the player's own square and ends with the first square that has
    // rewards. If square 5 holds only a reward for lap 2 and the lap is 0, the result is empty
    // even when square 8 has one.
    const auto first = rewards.upper_bound(GetMapPosition(mapId));
    for (auto next = first; next != rewards.end() && next->first == first->first; ++next) {
        if (!next->second.lapOnly || next->second.lap == lap)
            return {next->first, next->second};
    }
    return {};
}

bool IsMapUnlocked(int mapId) {
    return GetMapData(mapId).prerequisiteMapIds.empty() ||
           gamedata::GetPlayerParam(gamedata::Param::AdventureMapUnlocked(mapId)) == 1;
}

int GetSelectedCharacter() {
    constexpr int kFirstCharacter = 1;
    const int chosen = gamedata::GetPlayerParam(gamedata::Param::AdventureCharacter);
    return chosen == 0 ? kFirstCharacter : chosen;
}

std::vector<int> UnlockMaps() {
    std::vector<int> unlocked;
    for (const auto& [id, map] : ActiveMapTable()) {
        // Maps that are already unlocked are passed over, so the result names only new ones. A map
        // without prerequisites counts as unlocked from the start and is never reported.
        if (!IsMapUnlocked(id) && std::ranges::all_of(map.prerequisiteMapIds, IsMapCleared)) {
            gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(id), 1);
            unlocked.push_back(id);
        }
    }
    return unlocked;
}

bool IsRewardItemOwned(const RewardItem& item) {
    if (IsRandomTrack(item))
        return GetRandomTrackPool().empty();
    const PlayerItem* slot = gamedata::GetPlayerItems().FindItem(item.kind, item.id);
    // An item without a slot passes for owned, so GrantRewardItem gives nothing for it.
    if (!slot)
        return true;
    // A track is owned when no wanted chart bit is missing: wanting 6 (charts 1 and 2) while
    // holding 2 leaves 4, so it is not owned. Other items go by their state and ignore param.
    return item.kind == gamedata::ItemType::Music ? (item.param & ~slot->param) == 0
                                                  : slot->state != gamedata::ItemState::None;
}

std::optional<RewardItem> GrantRewardItem(const RewardItem& item) {
    if (IsRewardItemOwned(item))
        return std::nullopt;
    if (IsRandomTrack(item)) {
        // The dereference relies on the check at the top: an empty pool makes a random track count
        // as owned, so the pool holds at least one track here.
        const RandomTrack drawn = *DrawRandomTrack(GetRandomTrackPool());
        return GrantTrack({gamedata::ItemType::Music, drawn.musicId, drawn.chartMask});
    }
    if (item.kind == gamedata::ItemType::Music)
        return GrantTrack(item);
    const bool granted = item.kind == gamedata::ItemType::Achievement
                             ? GrantAchievement(item.id)
                             : gamedata::GetPlayerItems().GrantItem(item.kind, item.id, item.param);
    return granted ? std::optional(item) : std::nullopt;
}

bool AreAllRewardsOwned(int mapId) {
    // An empty list gives true, which is why CompleteMapsWithOwnedRewards tests masuRewards
    // separately. Rewards of another category do not stand in the way.
    return std::ranges::all_of(GetMasuRewards(mapId), [](const auto& square) {
        return square.second.category != MasuReward::kItemCategory || IsRewardItemOwned(square.second.item);
    });
}

void CompleteMapsWithOwnedRewards() {
    for (const auto& [id, map] : ActiveMapTable()) {
        // Advancing by the whole goal distance arrives from any position, since the surplus is cut
        // off, and it raises the goal count. Loop maps are left out, because their goal would put
        // the player back on square 0.
        if (!IsMapCleared(id) && !map.isLoop && !map.masuRewards.empty() && AreAllRewardsOwned(id))
            AdvanceMapProgress(id, GetGoalMasu(id));
    }
}

bool HasRewardsLeft(int mapId) {
    if (!ActiveMapTable().contains(mapId) || !IsMapUnlocked(mapId))
        return false;
    // A map not yet cleared counts as having rewards whatever its squares hold. Once cleared, a
    // regular map has none left, while a loop map still has some if an item is not owned or a
    // reward belongs to a lap after the current one.
    if (!IsMapCleared(mapId))
        return true;
    const auto isOfLaterLap = [lap = static_cast<std::uint32_t>(GetMapGoalCount(mapId))](const auto& square) {
        return square.second.lapOnly && square.second.lap > lap;
    };
    return IsLoopMap(mapId) && (!AreAllRewardsOwned(mapId) || std::ranges::any_of(GetMasuRewards(mapId), isOfLaterLap));
}

std::vector<Mission> GetMissionList(int mapId) {
    return IsLoopMap(mapId) ? BuildDailyMissionList() : GetMapMissionList(mapId);
}

int GetMissionProgress(int mapId, int slot) {
    return gamedata::GetPlayerParam(MissionPlace(mapId, slot));
}

void AddMissionProgress(int mapId, int slot, int delta) {
    gamedata::AddPlayerParam(MissionPlace(mapId, slot), delta);
}

bool IsMissionCleared(int mapId, int slot) {
    const std::vector<Mission> missions = GetMissionList(mapId);
    // The bounds are tested before the index is used: a map may have fewer than five missions, and
    // a slot without a mission is not cleared.
    return slot >= 0 && slot < kMissionSlotCount && slot < std::ssize(missions) &&
           GetMissionProgress(mapId, slot) >= missions[slot].targetCount;
}

int CountClearedMissions(int mapId) {
    int cleared = 0;
    for (int slot = 0; slot < kMissionSlotCount; ++slot)
        cleared += IsMissionCleared(mapId, slot) ? 1 : 0;
    return cleared;
}

std::vector<int> GetNewCharacterUnlocks() {
    std::vector<int> ids;
    for (const CharacterUnlock& unlock : kCharacterUnlocks) {
        // An item param of 0 means not yet given. GiveCharacters stores 1 there, which takes the
        // character off this list.
        if (gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::AdventureCharacter, unlock.characterId) == 0 &&
            GetMapGoalCount(unlock.mapId) >= unlock.goalCount)
            ids.push_back(unlock.characterId);
    }
    return ids;
}

void GiveCharacters(const std::vector<int>& characterIds) {
    constexpr std::uint32_t kOwned = 1;
    for (const int id : characterIds) {
        PlayerItem* item =
            gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AdventureCharacter, static_cast<std::uint32_t>(id));
        if (!item || GetItemParamValue(*item, false) != 0)
            continue;
        item->Open();
        CPlayerItemGameData::SetItemParam(*item, kOwned);
    }
}

}  // namespace PawletAdventure

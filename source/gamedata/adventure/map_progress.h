#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gamedata/adventure/map_data.h"

// The player's way over the maps, which lives in the parameter records. Main thread only.

namespace PawletAdventure {

bool IsAvailable();
bool IsFirstPlay();
int GetCurrentMapId();
/// Takes a map's id or kNoMap, and ignores any other number.
void SetCurrentMapId(int mapId);
void CountMapPlay(int mapId);

int GetMapPosition(int mapId);
/// On a loop map, also the number of the lap in progress.
int GetMapGoalCount(int mapId);
/// Squares beyond the goal are lost.
void AdvanceMapProgress(int mapId, std::uint32_t squares);
/// Between two credits: a damaged square or lap count is logged once in each credit.
void ForgetLoggedDamage();

struct NextMasuReward {
    int square = 0;  ///< 0 when the next square with rewards has none for this lap, or there is no such square.
    MasuReward reward;
};
NextMasuReward GetNextMasuReward(int mapId);

bool IsMapUnlocked(int mapId);
/// Unlocks the distributed maps whose prerequisites are cleared, and gives their ids.
std::vector<int> UnlockMaps();

/// Whether granting it would give nothing.
bool IsRewardItemOwned(const RewardItem& item);
/// What was given: for a random track, the music and the charts that were drawn.
std::optional<RewardItem> GrantRewardItem(const RewardItem& item);
bool AreAllRewardsOwned(int mapId);
/// Puts the player on the goal of each distributed map that has nothing left to give.
void CompleteMapsWithOwnedRewards();
bool HasRewardsLeft(int mapId);

/// The daily missions on a loop map, else the map's own.
std::vector<Mission> GetMissionList(int mapId);
/// The loop maps share their progress.
int GetMissionProgress(int mapId, int slot);
void AddMissionProgress(int mapId, int slot, int delta);
bool IsMissionCleared(int mapId, int slot);
int CountClearedMissions(int mapId);

/// The adventure character that the player chose; the first while none is.
int GetSelectedCharacter();

/// The navigator characters that the player has earned and not yet been given.
std::vector<int> GetNewCharacterUnlocks();
/// Gives the player those characters: each becomes an item that they own, so that it is not earned again.
void GiveCharacters(const std::vector<int>& characterIds);

}  // namespace PawletAdventure

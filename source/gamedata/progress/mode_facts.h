#pragma once

#include <vector>

namespace gamedata {

// What bonuses, achievements and the player's record need to know of the battle and event modes.

struct BattleFacts {
    std::vector<int> megamixMusicIds;
    bool hasStageLeft = false;
    int lastStagePlayerCount = 0;
    int arenaRank = 0;
    int arenaPointInRank = 0;
};

struct AdventureMapFacts {
    int id = 0;
    int group = 0;
    int length = 0;
    bool loops = false;
    int clearedMissions = 0;
};

BattleFacts GetBattleFacts();
std::vector<AdventureMapFacts> GetAdventureMapFacts();

}  // namespace gamedata

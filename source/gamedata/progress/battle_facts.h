#pragma once

#include <vector>

/// What the bonuses need to know of the running battle.
struct BattleFacts {
    std::vector<int> megamixMusicIds;
    bool hasStageLeft = false;
    int lastStagePlayerCount = 0;
};

BattleFacts GetBattleFacts();

#include "gamedata/progress/mode_facts.h"

BattleFacts GetBattleFacts() {
    return {};
}

std::vector<AdventureMapFacts> GetAdventureMapFacts() {
    return {};
}

#pragma once

#include <vector>

// What the room works out of the adventure before it opens, for a player with a card while the adventure runs.

namespace scene {

struct AdventureStart {
    std::vector<int> newMaps;
    std::vector<int> newCharacters;
    /// The map select opens before the room: something is new, due or left to win there.
    bool opensFirst = false;
};

/// Reads the tables that the start looks at ahead of it, which would otherwise read them in its frame: on any thread.
void ReadAdventureStartTables();
/// Refreshes the unlocks and the maps, starts a first adventure on map 2, and unlocks what is due.
AdventureStart PrepareAdventureStart();

}  // namespace scene

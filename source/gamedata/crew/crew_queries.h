#pragma once

#include <vector>

#include "gamedata/crew/crew_table.h"

namespace gamedata {

// Which crews the service allows and the player has. What depends on the player is for the main thread.

/// As a costume: the one that the player chose for the crew.
inline constexpr int kChosenCostume = 0x7FFFFFFF;

bool IsCrewDisabled(int crewId);
/// The default crew for an id that is 0, out of range or switched off.
int NormalizeCrewId(int crewId);

}  // namespace gamedata

/// The default crew's row for an id that is 0, too high or switched off; null for a key that has no row.
const CrewData* GetCrewData(int crewId, int costume);

/// Never 0, out of range or switched off, unless the default crew itself is.
int GetSelectedCrewId();
void SetSelectedCrewId(int crewId);
/// The costume that the player chose for a crew.
int GetCrewCharacterNumber(int crewId);

/// 1 when the player has the crew, else 0.
int GetCrewOwnedState(const CrewData& crew);
bool IsCrewSelectable(int crewId);
/// False when the player already has the crew, and for an id out of range.
bool UnlockCrew(int crewId);
/// 1 to 10; 0 when the player does not have the crew.
int GetCrewLevel(const CrewData& crew);

/// The model numbers of the crew in its chosen costume; empty for a crew without a model.
const std::vector<int>& GetCrewModelInfo(int crewId);
bool IsLive2DCrew(int crewId);

namespace gamedata {

/// A crew as the favourites list holds it.
constexpr int EncodeFavouriteCrew(CrewKey key) {
    return key.crewId * 10 + key.costume;
}
constexpr CrewKey DecodeFavouriteCrew(int value) {
    return {value / 10, value % 10};
}

}  // namespace gamedata

/// One of the favourites that the player may use now; the default crew when there is none.
gamedata::CrewKey PickRandomFavouriteCrew();

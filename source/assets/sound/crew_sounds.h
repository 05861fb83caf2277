#pragma once

#include "gamedata/crew/crew_queries.h"

// The two crews that have sounds of their own. Main thread only.

/// Situations 0 to 5 have one sound each; 7, 8 and 9 draw one. False for any crew but the one with such sounds.
bool PlayCrewSituationSound(int situation, int crewId = GetSelectedCrewId());
/// One of the adventure guide's four sounds. False for any other crew, and when the sound is not loaded.
bool PlaySpecialCrewSound(int index, int crewId = GetSelectedCrewId());

namespace assets {

/// The adventure guide's line in the menus, when the crew's animation stands at the frame that cues it.
void PlaySpecialCrewCue(int crewFrame, int crewId = GetSelectedCrewId());

}  // namespace assets

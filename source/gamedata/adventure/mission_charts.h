#pragma once

#include <string_view>

#include "gamedata/adventure/mission.h"

struct MusicInfoEntry;

// The missions' conditions that a chart satisfies by itself, whoever plays it. Main thread only.

namespace PawletAdventure {

/// Whether some chart of the music belongs to a skill analyzer course.
bool IsCourseMusic(int musicId);

/// Whether the chart satisfies a condition on the music: its genre, radar, category, edition, course, title, artist,
/// tempo or folder. A kind about the play itself is never satisfied here.
bool IsChartOfMission(MissionKind kind, int value, std::string_view text, const MusicInfoEntry& music, int chart);

}  // namespace PawletAdventure

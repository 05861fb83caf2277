#pragma once

#include "gamedata/music/music_queries.h"

namespace MusicSelect {

/// Title and artist that replace the database's for a chart, wherever music select names it.
using LevelTitleOverride = gamedata::SpecialChart;

/// Null for a chart without one.
inline const LevelTitleOverride* FindLevelTitleOverride(int musicId, int chart) {
    return gamedata::FindSpecialChart(musicId, chart);
}

}  // namespace MusicSelect

#pragma once

#include <string>

#include "gamedata/music/music_queries.h"

/// Three letters, as in "NOV"; empty for a number that is no difficulty.
std::string GetDifficultyAbbreviation(DifficultyKind kind);

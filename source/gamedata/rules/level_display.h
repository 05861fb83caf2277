#pragma once

#include <cstdint>

#include "gamedata/music/music_queries.h"

// The names by which layouts show a chart's difficulty and level. What a style lacks is the empty text.

enum class LevelDisplayStyle : std::int32_t { ZudaRozud = 0, Panel = 1, Select = 2, Small = 3 };

namespace gamedata {

const char* GetLevelDisplayLayerName(LevelDisplayStyle style);

}  // namespace gamedata

const char* GetDifficultyFrameLabel(LevelDisplayStyle style, DifficultyKind kind);

namespace gamedata {

const char* GetLevelDigitLabel(LevelDisplayStyle style, int digit);

}  // namespace gamedata

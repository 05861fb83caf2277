#pragma once

#include <cstdint>

/// The values of the player's display options, as they are stored.
namespace GAMETYPES {

/// The colour of one knob's lasers and effects.
enum class EFFECTCOLORTYPE : std::uint32_t { Blue = 0, Red = 1, Green = 2, Yellow = 3 };

/// How bright the background of a play is.
enum class BGMASKTYPE : std::uint32_t { Full = 0, ThreeQuarters = 1, Half = 2 };

/// What the score panel shows; any other value is Normal.
enum class GAMESCOREVIEWTYPE : std::uint32_t { Normal = 0, ExScoreOnly = 1 };

}  // namespace GAMETYPES

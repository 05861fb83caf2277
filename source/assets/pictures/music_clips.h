#pragma once

#include <string_view>

#include "gamedata/rules/level_display.h"
#include "qz2d/types.h"

namespace assets {

/// The resident package of the difficulty plates.
inline constexpr int kLevelPlatePackage = 179;

}  // namespace assets

/// Puts the style's plate into the clip, with the difficulty and the level, clamped to 0 to 99, in two digits. False,
/// with the clip unchanged, when the style has no digits or lacks that difficulty.
bool SetLevelDigits(const QZ2D::CLayerBase* layer, std::string_view clipPath, LevelDisplayStyle style,
                    DifficultyKind kind, int level);

// A few musics have a picture in place of a text. For those these show it on the clip and answer true, and the caller
// then leaves the text out.
bool ShowSpecialTitleImage(int musicId, const QZ2D::CLayerBase* layer, std::string_view clipName);
bool ShowSpecialArtistImage(int musicId, const QZ2D::CLayerBase* layer, std::string_view clipName);
bool ShowSpecialEffectorImage(int musicId, const QZ2D::CLayerBase* layer, std::string_view clipName);

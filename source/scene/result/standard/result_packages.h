#pragma once

#include "assets/pictures/music_clips.h"
#include "qz2d/types.h"

namespace scene {

// The packages and priorities of the standard result panel.

inline constexpr int kResultPackage = 44;
inline constexpr int kResultLanguagePackage = 45;
inline constexpr int kGaugePackage = 318;
inline constexpr int kPlayDataPackage = 319;
inline constexpr int kKelvancePackage = 191;
inline constexpr int kKelvanceLanguagePackage = 192;
inline constexpr int kAdventureWindowPackage = 390;

inline constexpr QZ2D::Priority kResultLayerPriority = 42;
inline constexpr QZ2D::Priority kResultTextPriority = 42;
inline constexpr QZ2D::Priority kBonusPriority = 41;

}  // namespace scene

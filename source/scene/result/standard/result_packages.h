#pragma once

#include "assets/pictures/music_clips.h"
#include "qz2d/types.h"
#include "ui/credit_packages.h"

namespace scene {

// The packages and priorities of the standard result panel.

using ui::kAdventureWindowPackage;
using ui::kGaugePackage;
using ui::kKelvanceLanguagePackage;
using ui::kKelvancePackage;
using ui::kPlayDataPackage;
using ui::kResultLanguagePackage;
using ui::kResultPackage;

inline constexpr QZ2D::Priority kResultLayerPriority = 42;
inline constexpr QZ2D::Priority kResultTextPriority = 42;
inline constexpr QZ2D::Priority kBonusPriority = 41;

}  // namespace scene

#pragma once

// The two pictures of a stamp sheet, the frame that makes room for them, and the jackets of its cells.

#include <cstdint>
#include <string>

#include "qz2d/textures/vem_texture.h"
#include "qz2d/types.h"

namespace scene {

/// A sheet has both pictures or neither. Without them the sheet shows its shorter frame, which ends above their place.
void SetupStampSheetPictures(QZ2D::CLayerBase* sheet, const std::string& first, const std::string& second);

/// The jacket that an 'e' cell shows, at its normal size; null when it cannot be had. The caller keeps it while a
/// clip shows it.
qz2d::VemTexturePtr LoadRewardJacket(std::uint32_t itemId);

}  // namespace scene

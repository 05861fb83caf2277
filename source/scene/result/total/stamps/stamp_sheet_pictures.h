#pragma once

// The two pictures of a stamp sheet, and the frame that makes room for them.

#include <string>

#include "qz2d/types.h"

namespace scene {

/// A sheet has both pictures or neither. Without them the sheet shows its shorter frame, which ends above their place.
void SetupStampSheetPictures(QZ2D::CLayerBase* sheet, const std::string& first, const std::string& second);

}  // namespace scene

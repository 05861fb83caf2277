#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "qz2d/text/kazari_font.h"

namespace scene {

/// A text of the sub screen that takes the place of a placeholder clip.
std::unique_ptr<CULKazariFontMcOff> MakeSubScreenText(const QZ2D::CLayerBase* layer, std::string_view clipName,
                                                      QZ2D::Priority priority, bool fitWidth, std::uint32_t align,
                                                      float offsetX, float offsetY);

}  // namespace scene

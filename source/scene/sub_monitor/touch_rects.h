#pragma once

#include <optional>
#include <string_view>

#include "qz2d/layers/layer.h"
#include "qz2d/types.h"

// Where the sub screen's clips lie for touches. Touches are in sub-screen pixels.

namespace scene {

/// The clip's screen bounds, each edge and length rounded to whole pixels; none without the clip.
std::optional<QZ2D::Rect> FindClipTouchRect(const QZ2D::CLayerBase* layer, std::string_view clipPath);
/// Whether any touch that is down or just released lies in the rectangle.
bool IsAnyTouchInRect(const QZ2D::Rect& rect);

}  // namespace scene

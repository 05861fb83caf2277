#pragma once

#include <string_view>
#include <vector>

#include "tools/content/frame/xml.h"
#include "tools/content/raster/bitmap.h"
#include "tools/content/raster/geometry.h"

namespace content {

inline constexpr std::string_view kCaptionAttributes = "font weight spacing align valign leading outline wrap";

struct CaptionLine {
    Bitmap bitmap;  ///< White, to be tinted.
    Rect area;
};

/// Sets the text of a <text> element in its box, with `density` pixels to the unit. It is wrapped
/// where the box has room for more lines and made a little smaller where it has not; a text that
/// still does not fit is an error.
std::vector<CaptionLine> SetCaption(const Element& element, Size box, float density);

}  // namespace content

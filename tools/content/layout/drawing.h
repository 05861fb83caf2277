#pragma once

#include <string>

#include "tools/content/layout/library.h"
#include "tools/content/raster/geometry.h"

namespace content {

/// The SVG document of an <svg> element of a layout, with the palette's names turned into colours.
/// Its coordinates are those of the box, and currentColor is white so that a tint can colour it.
std::string DrawingDocument(const Element& svg, Size box, Library& library);

}  // namespace content

#pragma once

#include "host/glyph/font.h"
#include "host/glyph/font_file.h"

namespace glyph {

/// FreeType's units to a pixel.
inline constexpr int kSubpixels = 64;

/// The black box of an outline; the advance is left 0.
Metrics MeasureOutline(const FT_Outline& outline);

/// As Font::Rasterize. It moves the outline.
Coverage RasterizeOutline(FT_Library library, FT_Outline& outline, int penWidth);

}  // namespace glyph

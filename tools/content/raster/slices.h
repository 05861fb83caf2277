#pragma once

#include <vector>

#include "tools/content/raster/bitmap.h"

namespace content {

/// A piece of a drawing, and the part of the drawing that it is stretched over.
struct Slice {
    Bitmap bitmap;
    PixelRect area;
    /// The parts of the bitmap that hold its ink, when drawing only them spares many clear pixels,
    /// as in a thin ring or a round spot; empty when the bitmap is drawn whole. Such a piece is
    /// never stretched: its area is as large as its bitmap.
    std::vector<PixelRect> windows;
};

/// Cuts a drawing into the few pieces that draw it exactly. Blank margins go, and a long run of
/// equal columns or rows is kept as one: a panel of any size costs its corners, a flat or graded
/// rectangle one line, and the inside of a frame nothing. `pixelArea` is the area of one of the
/// drawing's pixels in the layout, which weighs what windows would spare.
std::vector<Slice> CutIntoSlices(const Bitmap& drawing, float pixelArea = 1);

/// Cells of a grid over the bitmap that cover all its ink, so that everything left out lies at
/// least a pixel from any ink and samples as clear. Empty when they would not spare enough.
std::vector<PixelRect> InkWindows(const Bitmap& bitmap, float pixelArea = 1);

}  // namespace content

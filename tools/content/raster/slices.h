#pragma once

#include <vector>

#include "tools/content/raster/bitmap.h"

namespace content {

/// A piece of a drawing, and the part of the drawing that it is stretched over.
struct Slice {
    Bitmap bitmap;
    PixelRect area;
};

/// Cuts a drawing into the few pieces that draw it exactly. Blank margins go, and a long run of
/// equal columns or rows is kept as one: a panel of any size costs its corners, a flat or graded
/// rectangle one line, and the inside of a frame nothing.
std::vector<Slice> CutIntoSlices(const Bitmap& drawing);

}  // namespace content

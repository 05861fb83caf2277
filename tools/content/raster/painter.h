#pragma once

#include <map>
#include <string>

#include "tools/content/raster/draft.h"
#include "tools/content/raster/geometry.h"

namespace content {

struct PaintOptions {
    int frame = 0;
    /// Nested timelines are shown as they stand after playing for this many frames…
    int nestedAge = 0;
    /// …except these, by clip name, which are shown at a moment as FindFrame reads it.
    std::map<std::string, std::string> clipMoments = {};
    bool outlineNamedClips = false;
};

/// The frame of "label", "label+N" or "N". Throws when the symbol has none such.
int FindFrame(const format::Symbol& symbol, const std::string& moment);

/// Draws one frame of a symbol of the draft over the canvas, without a graphics device.
void PaintSymbol(const Draft& draft, int symbol, const Affine& transform, const PaintOptions& options, Bitmap& canvas);

void PaintBitmap(const Bitmap& bitmap, const Affine& transform, Bitmap& canvas);

}  // namespace content

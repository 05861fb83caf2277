#pragma once

#include <string>
#include <vector>

#include "tools/content/frame/sources.h"
#include "tools/content/raster/bitmap.h"

namespace content {

struct PreviewRequest {
    /// A package's folder under content/graphics/, or any folder or file of layouts under content/.
    std::string source;
    /// "NAME" or "NAME@label+frames", drawn over each other. None means a sheet of everything.
    std::vector<std::string> symbols = {};
    std::vector<std::string> clipMoments = {};  ///< "clip_usr=label+frames"
    bool sideBySide = false;
    bool outlineNamedClips = false;
    float scale = 1;
};

/// Draws layouts straight from their sources, with sample content in their slots.
Bitmap DrawPreview(const Sources& sources, const PreviewRequest& request);

}  // namespace content

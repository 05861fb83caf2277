#pragma once

#include <vector>

#include "host/vem/package_format.h"
#include "host/vem/types.h"

namespace vem {

/// Boxes of an image, in its own pixels, that are opaque wherever a smooth filter samples them, so that drawing the
/// image with the normal blend hides all under them. They are nested steps that share the foot of the image's
/// largest opaque block, widest last. Small images and images without such a block have none.
std::vector<Rect> FindOpaqueParts(const format::Image& image, const format::Page& page, const void* pixels);
/// Whether every texel of the image is opaque, to its edges.
bool IsWhollyOpaque(const format::Image& image, const format::Page& page, const void* pixels);

}  // namespace vem

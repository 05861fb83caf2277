#pragma once

#include <span>
#include <vector>

#include "host/gfx/state.h"
#include "host/gfx/texture.h"
#include "host/gfx/vertex.h"

namespace QZ2D {

/// The texels of level 0 that a draw of these vertices may read through the sampler, the rectangles of each triangle
/// of a list or of any other primitive as a whole, into `rects`, which it empties first. Where a wrapping axis reads
/// within a tap of one edge, the other edge is among them. False where that is not bounded: a texture of more than
/// one level, anisotropic taps, or coordinates outside the texture on an axis that does not clamp.
bool FindSampledTexels(gfx::Primitive primitive, std::span<const gfx::TexturedVertex> vertices,
                       const gfx::SamplerState& sampler, const gfx::Texture& texture, std::vector<gfx::Rect>& rects);

}  // namespace QZ2D

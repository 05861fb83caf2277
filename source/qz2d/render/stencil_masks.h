#pragma once

#include <vector>

#include "host/gfx/types.h"
#include "host/vem/callbacks.h"

class CDirectX;

namespace QZ2D {

/// The player's nested masks: the stencil holds the level of the innermost mask that lets a pixel through.
class StencilMasks {
public:
    void Reset();
    void Apply(CDirectX& context, vem::MaskOperation operation, int level, const gfx::Rect& rect);

private:
    bool m_masking = false;
    /// For each open mask, the area in which the stencil may have been raised.
    std::vector<gfx::Rect> m_raised;
};

}  // namespace QZ2D

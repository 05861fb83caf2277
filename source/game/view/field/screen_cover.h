#pragma once

#include <vector>

#include "host/vem/types.h"

namespace Game {

/// The rows at the foot of the main screen that an opaque picture, drawn onto the screen later in the frame, hides
/// from side to side, so that what lies under it there need not be drawn. It is given only where nothing between
/// reads the screen or takes the picture into a target of its own.
class ScreenCover {
public:
    /// The clip whose own picture hides; an unbound one hides nothing.
    void Follow(vem::ClipId clip) { m_clip = clip; }
    /// The first row of pixels from which down every pixel of a screen of that size is hidden as the picture stands
    /// now, or `height` when none is.
    int HiddenFrom(int width, int height) const;

private:
    vem::ClipId m_clip = vem::ClipId::Unbound;
    /// The picture's opaque parts, kept so that asking each frame allocates nothing.
    mutable std::vector<vem::Corners> m_parts;
};

}  // namespace Game

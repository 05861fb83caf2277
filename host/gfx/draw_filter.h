#pragma once

#include <cstdint>

#include "host/gfx/types.h"

namespace gfx {

/// Decides what is left out while screen drawing is off: the screens, and targets that only live
/// for a frame. Those that the game marks so count as one from the start; any other counts as one
/// once it has been redrawn in every frame for a while. Either, once the game reads it back, no
/// longer does. A target marked as unseen is left out at all times until it is read back.
class DrawFilter {
public:
    /// Notes that the surface is drawn into in this frame. True when that can be left out, and for
    /// no surface while screen drawing is off.
    bool Skips(const Surface& target) const;
    /// Whether the surface is left out now whatever it was drawn into before: a screen while screen
    /// drawing is off, or an unseen target. It notes nothing.
    bool SkipsAlways(const Surface& target) const;

    void EndFrame() { ++m_frame; }

private:
    std::int64_t m_frame = 0;
};

}  // namespace gfx

#pragma once

#include <span>
#include <vector>

namespace display {

/// Aligned so that it can be atomic without a lock.
struct alignas(8) Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Area&) const = default;
};

/// The largest area of the picture's shape that fits, centred.
Area FitInside(Size picture, Size room);

/// Places pictures from left to right in the middle of the desktop, all at one scale of at most 1,
/// with room for the windows' frames.
std::vector<Area> ArrangeSideBySide(std::span<const Size> pictures, const Area& desktop);

}  // namespace display

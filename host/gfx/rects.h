#pragma once

#include <algorithm>

#include "host/gfx/types.h"

namespace gfx {

/// All zero when they do not overlap.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
    const Rect both = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom)};
    return both.IsEmpty() ? Rect{} : both;
}

/// The smallest rectangle around both; an empty one counts as nothing.
constexpr Rect Union(const Rect& a, const Rect& b) {
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() ? b : a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace gfx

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

/// In pixels; an empty rectangle has none.
constexpr int Area(const Rect& rect) {
    return rect.IsEmpty() ? 0 : rect.Width() * rect.Height();
}

/// What the union of two rectangles covers besides them: zero when it holds nothing else.
constexpr int UnionWaste(const Rect& a, const Rect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b) + Area(Intersection(a, b));
}

}  // namespace gfx

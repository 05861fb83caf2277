#pragma once

#include <cmath>

#include "host/vem/package_format.h"

namespace content {

struct Point {
    float x = 0, y = 0;
};

struct Size {
    float width = 0, height = 0;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Takes (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// From a placement's own coordinates to its parent's.
    static Affine Of(const vem::format::Pose& pose) {
        using enum vem::format::Channel;
        const float sine = std::sin(pose[Rotation]), cosine = std::cos(pose[Rotation]);
        const Affine turned{
            cosine * pose[ScaleX], sine * pose[ScaleX], -sine * pose[ScaleY], cosine * pose[ScaleY], pose[X], pose[Y]};
        return turned * Affine{.tx = -pose[PivotX], .ty = -pose[PivotY]};
    }

    Point operator()(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    /// `inner` first, then this.
    Affine operator*(const Affine& inner) const {
        const Point origin = (*this)({inner.tx, inner.ty});
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                origin.x,
                origin.y};
    }

    float Determinant() const { return a * d - b * c; }

    Affine Inverse() const {
        const float det = Determinant();
        return Affine{d / det, -b / det, -c / det, a / det} * Affine{.tx = -tx, .ty = -ty};
    }
};

}  // namespace content

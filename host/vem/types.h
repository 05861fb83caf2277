#pragma once

#include <array>
#include <cstdint>

/// The handles and plain values that pass between the game and the animation player.
namespace vem {

/// Names a layer or a draw object. A handle of a destroyed object is refused, not reused.
enum class LayerHandle : std::uint32_t { None = 0 };
/// Names a movie clip; positive when bound.
enum class ClipId : std::int32_t { Unbound = -18 };
/// Names a package that has been read; positive when valid, negative after a failed read.
enum class PackageId : std::int32_t { None = 0, All = 0x78000000 };

constexpr bool IsBound(ClipId clip) {
    return static_cast<std::int32_t>(clip) > 0;
}

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

/// The corners of a parallelogram, in order round it.
using Corners = std::array<Point, 4>;

/// In pixels of the render target.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct Bounds {
    float left = 0, right = 0, top = 0, bottom = 0;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool operator==(const Bounds&) const = default;
};

/// Components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};

/// Takes (x, y) to (a x + c y + tx, b x + d y + ty). It starts as the identity.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;
};

/// The screen position, scale, rotation and multiply colour of a clip, its local bounds and its pivot, as the clip
/// properties of those names give them.
struct ScreenPlacement {
    Point position;  ///< Of the pivot.
    Point scale;
    float rotation = 0;  ///< Radians.
    Color multiply;
    Bounds local;
    Point pivot;
};

}  // namespace vem

/// A picture as a rectangle of a texture. All zero stands for no picture.
struct VEM_BITMAP_INFO {
    std::int32_t id = 0;
    std::int32_t width = 0, height = 0;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    const char* name = nullptr;  ///< Of a package's image; it lives as long as the package.
    /// The colour of every pixel of an opaque picture of one colour, as 0xAARRGGBB; otherwise 0. Such a
    /// picture looks the same as a fill of that colour, which needs no texture.
    std::uint32_t flatColor = 0;

    bool operator==(const VEM_BITMAP_INFO&) const = default;
};

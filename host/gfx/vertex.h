#pragma once

#include <cstdint>

#include "host/gfx/types.h"

namespace gfx {

enum class Primitive : std::uint8_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

/// The floats that a vertex begins with.
enum class PositionKind : std::uint8_t {
    Xy = 2,
    Xyz = 3,
    /// Pre-transformed: pixels of the target, depth and 1/w. It bypasses the vertex shader.
    Screen = 4,
};

/// Where a vertex keeps its parts. Any struct with such a `kLayout` can be drawn.
struct VertexLayout {
    static constexpr int kAbsent = -1;

    int stride = 0;
    PositionKind position = PositionKind::Xyz;
    int colorOffset = kAbsent;     ///< An ARGB word; white when absent.
    int texCoordOffset = kAbsent;  ///< Two floats; (0, 0) when absent.

    bool operator==(const VertexLayout&) const = default;
};

struct PositionVertex {
    float x, y, z;
    static constexpr VertexLayout kLayout{12, PositionKind::Xyz};
};

struct ColorVertex {
    float x, y, z;
    Color color;
    static constexpr VertexLayout kLayout{16, PositionKind::Xyz, 12};
};

/// The vertex of the 2D engine and of the play field.
struct TexturedVertex {
    float x, y, z;
    Color color;
    float u, v;
    static constexpr VertexLayout kLayout{24, PositionKind::Xyz, 12, 16};
};

struct ScreenColorVertex {
    float x, y, z, rhw;
    Color color;
    static constexpr VertexLayout kLayout{20, PositionKind::Screen, 16};
};

struct ScreenTexturedVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
    static constexpr VertexLayout kLayout{28, PositionKind::Screen, 16, 20};
};

/// The vertex of flat meshes such as the character models.
struct MeshVertex {
    float x, y;
    float u, v;
    static constexpr VertexLayout kLayout{16, PositionKind::Xy, VertexLayout::kAbsent, 8};
};

}  // namespace gfx

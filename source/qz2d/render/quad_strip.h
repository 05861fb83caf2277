#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "host/gfx/types.h"
#include "host/gfx/vertex.h"
#include "qz2d/types.h"

namespace QZ2D {

/// Gathers quads of one texture and draws them in a single call, joined by triangles without area.
class QuadStrip {
public:
    static constexpr std::size_t kVerticesPerQuad = 6;

    struct Corner {
        float x = 0, y = 0, z = 0;
    };
    /// Top left, top right, bottom left, bottom right.
    using Corners = std::array<Corner, 4>;

    void Reserve(std::size_t vertices) { m_vertices.reserve(vertices); }
    bool IsEmpty() const { return m_vertices.empty(); }
    std::size_t QuadCount() const { return m_vertices.size() / kVerticesPerQuad; }
    /// Each quad added from here on that lies wholly outside the area, in the device's positions, is left out: it
    /// would draw no pixel there. None keeps every quad.
    void LeaveOutBeyond(const std::optional<gfx::Rect>& area) { m_reach = area; }
    void Add(const Corners& corners, const Bounds& textureArea, gfx::Color color);
    /// For a texture that holds a picture of the screen: each corner shows the texel under its own position.
    void AddScreenMapped(const Corners& corners, Size texels, gfx::Color color);
    /// Draws with the device's present state, and starts anew.
    void Flush();

private:
    void LeaveOutLastIfBeyond();

    std::vector<gfx::TexturedVertex> m_vertices;
    std::optional<gfx::Rect> m_reach;
};

QuadStrip::Corners CornersOf(float left, float top, float width, float height);

/// The sine and cosine of an angle in degrees.
struct Turn {
    explicit Turn(float degrees);

    float sine, cosine;
};

}  // namespace QZ2D

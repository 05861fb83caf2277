#pragma once

#include <array>
#include <span>
#include <vector>

#include "host/gfx/vertex.h"
#include "qz2d/font/font.h"
#include "qz2d/memory.h"
#include "qz2d/render/draw_callbacks.h"

namespace QZ2D::FONT {

/// What a batch of quads shares.
struct DrawState {
    Rect clip;
    BlendMode blend = BlendMode::Normal;
    bool smooth = false;

    bool operator==(const DrawState&) const = default;
};

/// One glyph on the screen.
struct Quad {
    Rect area;
    gfx::Rect cell;
    std::array<gfx::Color, 4> colors;  ///< Top left, top right, bottom left, bottom right.
    Priority priority;
    DrawState state;
};

/// The glyphs that have been printed in this frame.
class QuadQueue {
public:
    QuadQueue();

    /// A full queue, or a priority above 200, takes nothing.
    void Add(const Quad& quad);
    std::size_t Count() const { return m_quads.size(); }
    /// Moves the quads from that count on.
    void Shift(std::size_t first, int dx, int dy);
    void Clear();

    void Draw(int priority, const gfx::TexturePtr& page);
    /// Which priorities hold quads.
    const LevelFlags& GetQuadPriorities() const { return m_hasQuads; }

private:
    void DrawQuads(const DrawState& state, const gfx::TexturePtr& page);

    Memory::Vector<Quad> m_quads;
    LevelFlags m_hasQuads{};
    Memory::Vector<gfx::ScreenTexturedVertex> m_batch;
};

}  // namespace QZ2D::FONT

/*
 * Records the draws into a screen for one frame and compares them, by position in the list, with
 * those of the frame before, to find the tiles that must be drawn again. Begin opens a frame, Add
 * hands out a slot for each draw, ChangedParts compares once the last is in, and End swaps the two
 * lists and closes the frame. FindChanges collects what unchanged draws cover and what changed
 * draws reach; AddChanged cuts the one from the other, and MergeParts makes the results disjoint.
 * Forget makes the next comparison ask for the whole screen.
 */
#include "host/gfx/gl/screen_draws.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/gfx/rects.h"
#include "host/gfx/texture.h"

namespace gfx::gl {
namespace {

/// Pieces that a part is cut into by the opaque rectangles over it, beyond which it is taken whole.
constexpr std::size_t kMostPieces = 16;

bool SameClear(const ClearValues& first, const ClearValues& second) {
    return first.color == second.color && first.depth == second.depth && first.stencil == second.stencil;
}

// Textures compare by pointer, so one whose texels were rewritten still passes here; the write
// counts in IsSameAs catch that.
bool SameState(const RenderState& first, const RenderState& second) {
    return first.blend == second.blend && first.alphaTest == second.alphaTest && first.depth == second.depth &&
           first.stencil == second.stencil && first.scissor == second.scissor && first.viewport == second.viewport &&
           first.cull == second.cull && first.colorWriteMask == second.colorWriteMask &&
           first.combine == second.combine && first.textures == second.textures && first.samplers == second.samplers &&
           first.vertexShader == second.vertexShader && first.pixelShader == second.pixelShader &&
           first.vertexConstants == second.vertexConstants && first.pixelConstants == second.pixelConstants;
}

template <class Value>
bool SameValues(const std::vector<Value>& first, const std::vector<Value>& second) {
    // The values are compared as bytes. Empty vectors are settled first, as their data may be
    // null, which memcmp must not be given.
    return first.size() == second.size() &&
           (first.empty() || std::memcmp(first.data(), second.data(), first.size() * sizeof(Value)) == 0);
}

int DownToTile(int value) {
    return value / ScreenDraws::kTile * ScreenDraws::kTile;
}

// 130 gives 193 / 64 * 64 = 192, while 128 gives 191 / 64 * 64 and stays 128.
int UpToTile(int value) {
    return (value + ScreenDraws::kTile - 1) / ScreenDraws::kTile * ScreenDraws::kTile;
}

/// The whole tiles that hold a rectangle, within the bounds.
Rect TilesAround(const Rect& rect, const Rect& bounds) {
    return Intersection(bounds,
                        {DownToTile(rect.left), DownToTile(rect.top), UpToTile(rect.right), UpToTile(rect.bottom)});
}

/// The whole tiles within a rectangle.
Rect TilesWithin(const Rect& rect) {
    // {10, 0, 200, 130} shrinks to {64, 0, 192, 128}. A rectangle from 10 to 60 holds no whole
    // tile: its edges cross over to 64 and 0, and it becomes the empty Rect.
    const Rect tiles = {UpToTile(rect.left), UpToTile(rect.top), DownToTile(rect.right), DownToTile(rect.bottom)};
    return tiles.IsEmpty() ? Rect{} : tiles;
}

/// What is left of a rectangle outside another, in up to four pieces.
void Subtract(const Rect& from, const Rect& cut, std::vector<Rect>& pieces) {
    const Rect both = Intersection(from, cut);
    if (both.IsEmpty()) {
        pieces.push_back(from);
        return;
    }
    // Full-width strips above and below come first, then what is left beside the cut, so the
    // pieces never overlap. Cutting {64, 64, 128, 128} out of {0, 0, 192, 192} leaves {0, 0, 192,
    // 64}, {0, 128, 192, 192}, {0, 64, 64, 128} and {128, 64, 192, 128}.
    const Rect candidates[] = {{from.left, from.top, from.right, both.top},
                               {from.left, both.bottom, from.right, from.bottom},
                               {from.left, both.top, both.left, both.bottom},
                               {both.right, both.top, from.right, both.bottom}};
    for (const Rect& piece : candidates) {
        if (!piece.IsEmpty())
            pieces.push_back(piece);
    }
}

// A part is drawn again from nothing, so the frame must start by clearing every pixel, and depth
// and stencil too where a surface is attached. Otherwise the new draws would blend with or test
// against what the last frame left.
bool ClearsWhole(const ScreenDraw& draw, const Rect& bounds) {
    return draw.kind == ScreenDraw::Kind::Clear && draw.clear.color && draw.placement &&
           draw.placement->reach == bounds && (!draw.depthStencil || (draw.clear.depth && draw.clear.stencil));
}

}  // namespace

bool ScreenDraw::IsSameAs(const ScreenDraw& other) const {
    if (kind != other.kind || depthStencil != other.depthStencil)
        return false;
    switch (kind) {
        case Kind::Clear:
            return SameClear(clear, other.clear) && state.viewport == other.state.viewport &&
                   state.scissor == other.state.scissor;
        case Kind::Draw:
            return primitive == other.primitive && layout == other.layout && indexed == other.indexed &&
                   writes == other.writes && SameValues(vertices, other.vertices) &&
                   SameValues(indices, other.indices) && SameState(state, other.state);
        case Kind::EndPass: return true;
    }
    return false;
}

Geometry ScreenDraw::GeometryOf() const {
    std::optional<std::span<const std::uint16_t>> drawnIndices;
    // An indexed draw without indices still gets an empty span, which is not the same as no
    // indices. The span views this draw's own vector, so the draw must outlive it.
    if (indexed)
        drawnIndices = std::span<const std::uint16_t>(indices);
    return {primitive, layout, vertices, drawnIndices};
}

void ScreenDraw::Forget() {
    state = {};
    depthStencil = nullptr;
}

void ScreenDraws::Begin(const Surface& target) {
    if (target != m_lastTarget)
        Forget();
    m_target = target;
    m_nowCount = 0;
}

void ScreenDraws::Forget() {
    m_lastHolds = false;
    for (ScreenDraw& draw : m_last)
        draw.Forget();
}

void ScreenDraws::Drop() {
    Forget();
    for (ScreenDraw& draw : m_now)
        draw.Forget();
    m_nowCount = 0;
    m_target = {};
}

// Just the surface and the placement are reset; the caller sets whatever else its kind of draw
// uses. The reference lasts until the next Add, which may move the vector's elements.
ScreenDraw& ScreenDraws::Add() {
    if (m_nowCount == m_now.size())
        m_now.emplace_back();
    ScreenDraw& draw = m_now[m_nowCount++];
    draw.depthStencil = nullptr;
    draw.placement.reset();
    return draw;
}

void ScreenDraws::CutPass() {
    if (m_nowCount != 0 && m_now[m_nowCount - 1].kind != ScreenDraw::Kind::EndPass)
        Add().kind = ScreenDraw::Kind::EndPass;
}

bool ScreenDraws::Reads(const Texture& texture) const {
    return std::ranges::any_of(Draws(), [&](const ScreenDraw& draw) {
        return std::ranges::any_of(draw.state.textures, [&](const TexturePtr& read) { return read.get() == &texture; });
    });
}

bool ScreenDraws::Uses(const DepthStencil& surface) const {
    return std::ranges::any_of(Draws(), [&](const ScreenDraw& draw) { return draw.depthStencil.get() == &surface; });
}

// An empty span means that nothing changed, while nullopt asks for the whole screen. The span
// views m_parts, which the next comparison overwrites.
std::optional<std::span<const Rect>> ScreenDraws::ChangedParts() {
    if (!FindChanges())
        return std::nullopt;
    return std::span<const Rect>(m_parts);
}

bool ScreenDraws::FindChanges() {
    const Rect bounds = m_target.Bounds();
    // Draws are paired by index, so one more or one fewer than last time already means the whole
    // screen.
    if (!m_lastHolds || m_nowCount != m_lastCount || m_nowCount == 0 || !ClearsWhole(m_now[0], bounds))
        return false;
    m_covers.clear();
    m_parts.clear();
    // Going from the last draw to the first, m_covers holds just what is drawn after the draw at
    // hand.
    for (std::size_t index = m_nowCount; index-- > 0;) {
        const ScreenDraw& now = m_now[index];
        const ScreenDraw& last = m_last[index];
        if (now.IsSameAs(last)) {
            // Only what the rasteriser bins alone, whole tiles, hides a draw under it the same way in both frames.
            if (const Rect tiles = now.placement ? TilesWithin(now.placement->cover) : Rect{}; !tiles.IsEmpty())
                m_covers.push_back(tiles);
            continue;
        }
        if (!now.placement || !last.placement)
            return false;
        // Both places count: the new one must show the draw, and the old one must show again what
        // lay under it.
        AddChanged(now.placement->reach, m_covers);
        AddChanged(last.placement->reach, m_covers);
    }
    MergeParts();
    double changed = 0;
    for (const Rect& part : m_parts)
        changed += Area(part);
    return changed <= kMostChangedShare * Area(bounds);
}

void ScreenDraws::AddChanged(const Rect& reach, std::span<const Rect> covers) {
    if (reach.IsEmpty())
        return;
    m_pieces.assign(1, reach);
    for (const Rect& cover : covers) {
        // Stopping early leaves covered area in the pieces, which costs drawing but misses no
        // change.
        if (m_pieces.size() > kMostPieces)
            break;
        m_cutPieces.clear();
        for (const Rect& piece : m_pieces)
            Subtract(piece, cover, m_cutPieces);
        std::swap(m_pieces, m_cutPieces);
    }
    // Covers are whole tiles, so rounding a piece out to tiles takes in none from a cover it was
    // cut by.
    for (const Rect& piece : m_pieces)
        m_parts.push_back(TilesAround(piece, m_target.Bounds()));
    if (m_parts.size() > kMostGatheredParts)
        GatherParts();
}

void ScreenDraws::GatherParts() {
    Rect all;
    for (const Rect& part : m_parts)
        all = Union(all, part);
    m_parts.assign(1, all);
}

void ScreenDraws::MergeParts() {
    // Parts that share a tile become one, so that no pixel is drawn twice.
    for (bool merged = true; merged;) {
        // The scan starts again after each merge, since the grown part may now touch one that was
        // already passed. Each merge removes a part, so this ends.
        merged = false;
        for (std::size_t first = 0; first < m_parts.size() && !merged; ++first) {
            for (std::size_t second = first + 1; second < m_parts.size() && !merged; ++second) {
                if (Intersection(m_parts[first], m_parts[second]).IsEmpty())
                    continue;
                m_parts[first] = Union(m_parts[first], m_parts[second]);
                m_parts.erase(m_parts.begin() + static_cast<std::ptrdiff_t>(second));
                merged = true;
            }
        }
    }
    // A reach that lies off the target leaves an empty part, which must not count towards
    // kMostParts.
    std::erase_if(m_parts, [](const Rect& part) { return part.IsEmpty(); });
    if (m_parts.size() > kMostParts)
        GatherParts();
}

ScreenDraws::ScreenDraws() {
    // At most kMostPieces pieces go into a cut and each leaves up to four, so no list outgrows 64
    // while covers are applied.
    m_pieces.reserve(kMostPieces * 4 + 4);
    m_cutPieces.reserve(kMostPieces * 4 + 4);
    m_parts.reserve(kMostGatheredParts + kMostPieces * 4 + 4);
}

void ScreenDraws::End() {
    std::swap(m_now, m_last);
    m_lastCount = std::exchange(m_nowCount, 0);
    m_lastHolds = true;
    m_lastTarget = std::exchange(m_target, {});
    // The next frame's draws, where they are this one's again, then take no storage.
    if (m_now.size() < m_lastCount)
        m_now.resize(m_lastCount);
    for (std::size_t index = 0; index < m_lastCount; ++index) {
        m_now[index].vertices.reserve(m_last[index].vertices.size());
        m_now[index].indices.reserve(m_last[index].indices.size());
    }
    m_covers.reserve(m_lastCount);
    // Frees the textures and surfaces of the older frame, while the vectors reserved above keep
    // their storage.
    for (ScreenDraw& draw : m_now)
        draw.Forget();
}

}  // namespace gfx::gl

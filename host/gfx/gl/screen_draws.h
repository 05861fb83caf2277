#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/device.h"
#include "host/gfx/gl/draw_placement.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/state.h"

namespace gfx::gl {

/// A clear, a draw or the end of a pass into a screen, as it came, with its state and its textures' write counts.
struct ScreenDraw {
    enum class Kind : std::uint8_t { Clear, Draw, EndPass };

    Kind kind = Kind::Draw;
    ClearValues clear;
    Primitive primitive{};
    VertexLayout layout;
    std::vector<std::byte> vertices;
    std::vector<std::uint16_t> indices;
    bool indexed = false;
    /// The viewport and scissor alone count for a clear.
    RenderState state;
    std::array<std::uint64_t, kSamplerCount> writes{};
    DepthStencilPtr depthStencil;
    /// None where it is not known.
    std::optional<Placement> placement;

    bool IsSameAs(const ScreenDraw& other) const;
    Geometry GeometryOf() const;
    /// Lets go of its textures, shaders and surface.
    void Forget();
};

/// The draws into a screen's target over a frame, and those of the frame before, which its pixels still hold: where
/// the two frames' draws differ only in some that are placed, only the parts of the screen that those reach, less what
/// an unchanged opaque rectangle drawn later covers, need drawing again. Each part is whole tiles of a software
/// rasteriser, on which it bins the draws as it would for the whole screen. Main thread.
class ScreenDraws {
public:
    /// The side of a rasteriser's tile.
    static constexpr int kTile = 64;

    ScreenDraws();

    /// A frame's draws begin; `Add` takes them, in order.
    void Begin(const Surface& target);
    /// Forgets the frame before, as the target no longer holds what its draws left.
    void Forget();
    /// Takes no more of this frame's draws, and forgets the frame before's.
    void Drop();
    const Surface& Target() const { return m_target; }
    bool IsTaking() const { return static_cast<bool>(m_target); }

    /// Room for the next draw; it counts once it is filled in. Its storage is kept from frame to frame.
    ScreenDraw& Add();
    /// Ends the pass of the draws taken so far, where they have one.
    void CutPass();
    /// Whether a draw taken in this frame reads the texture.
    bool Reads(const Texture& texture) const;
    bool Uses(const DepthStencil& surface) const;

    /// After the frame's last draw: the parts that differ from the frame before, or none for the whole screen.
    std::optional<std::span<const Rect>> ChangedParts();
    std::span<const ScreenDraw> Draws() const { return {m_now.data(), m_nowCount}; }
    /// The frame's draws become the frame before.
    void End();

private:
    /// Beyond this many parts, or this share of the screen, drawing it whole costs no more.
    static constexpr std::size_t kMostParts = 8;
    static constexpr double kMostChangedShare = 0.75;
    /// Parts gathered before they are merged, beyond which they are taken as one.
    static constexpr std::size_t kMostGatheredParts = 64;

    bool FindChanges();
    void AddChanged(const Rect& reach, std::span<const Rect> covers);
    void MergeParts();
    /// The parts become one, round them all.
    void GatherParts();

    Surface m_target;
    Surface m_lastTarget;
    std::vector<ScreenDraw> m_now;
    std::vector<ScreenDraw> m_last;
    std::size_t m_nowCount = 0;
    std::size_t m_lastCount = 0;
    bool m_lastHolds = false;
    std::vector<Rect> m_covers;
    std::vector<Rect> m_parts;
    std::vector<Rect> m_pieces;
    std::vector<Rect> m_cutPieces;
};

}  // namespace gfx::gl

#pragma once

#include <array>
#include <cstdint>

#include "host/gfx/state.h"

namespace gfx::gl {

class VertexStream;

/// OpenGL's fixed state: blending, the tests, the masks and the viewport. Only changes are sent.
class RasterState {
public:
    explicit RasterState(VertexStream& stream);

    void Apply(const RenderState& state, const Rect& target);

    /// For clears and copies: the `channels` of every target within `area` may be written.
    void OpenForWriting(const Rect& area, const Rect& target, std::uint8_t channels = kWriteAll);

    /// Keeps draws from changing the alpha of the target attached at `index`.
    void HoldAlpha(int index, bool held) { m_heldAlpha[index] = held; }

private:
    void SetScissor(const Rect& area, const Rect& target);
    void SendBlend() const;
    void SendDepth() const;
    void SendStencil() const;
    void SendScissor() const;
    void SendCull() const;
    void SendColorWriteMask() const;

    VertexStream& m_stream;
    BlendState m_blend;
    DepthState m_depth;
    StencilState m_stencil;
    ScissorState m_scissor;
    Viewport m_viewport;
    Cull m_cull = Cull::None;
    using WriteMasks = std::array<std::uint8_t, kRenderTargetCount>;
    WriteMasks m_colorWriteMasks;
    std::array<bool, kRenderTargetCount> m_heldAlpha{};
};

}  // namespace gfx::gl

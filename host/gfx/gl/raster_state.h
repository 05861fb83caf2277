#pragma once

#include "host/gfx/state.h"

namespace gfx::gl {

class VertexStream;

/// OpenGL's fixed state: blending, the tests, the masks and the viewport. Only changes are sent.
class RasterState {
public:
    explicit RasterState(VertexStream& stream);

    void Apply(const RenderState& state, const Rect& target);

    /// For clears and copies: every bit within `area` of the target may be written.
    void OpenForWriting(const Rect& area, const Rect& target);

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
    std::uint8_t m_colorWriteMask = kWriteAll;
};

}  // namespace gfx::gl

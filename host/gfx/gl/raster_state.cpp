/*
 * Keeps a copy of the OpenGL state last sent, and sends a group of settings again only when the
 * wanted values differ. Apply serves draws, and OpenForWriting serves clears and copies; both pass
 * each group to the stream's Update, which stores the new value in the member, and then call the
 * Send method that reads it from there. Neither puts back what the other set: the next call
 * compares with the members and sends what differs. That works only while these settings are
 * changed through this class.
 */
#include "host/gfx/gl/raster_state.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/gfx/rects.h"

namespace gfx::gl {
namespace {

// In the order of our enumerations, which all start at 1.
constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,
                               GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
constexpr GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
constexpr GLenum kComparisons[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum kStencilOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                  GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

template <class Enum, std::size_t Count>
constexpr GLenum Look(const GLenum (&table)[Count], Enum value) {
    // The enumerator 1 picks entry 0. A value of 0 would wrap round to the largest size_t, and the
    // remainder keeps even that inside the table.
    return table[(static_cast<std::size_t>(value) - 1) % Count];
}

void Switch(GLenum capability, bool on) {
    const DriverTurn driver;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

/// The settings of a stage that is off do not count as changes.
template <class State>
State Effective(const State& state) {
    // Two disabled states with different settings both become State{}, so Update finds no
    // difference between them.
    return state.enabled ? state : State{};
}

}  // namespace

// Sends the members' defaults, so that OpenGL and the members agree before the first comparison.
// m_colorWriteMasks has no initialiser and must be filled before it is sent.
RasterState::RasterState(VertexStream& stream) : m_stream(stream) {
    m_colorWriteMasks.fill(kWriteAll);
    glDisable(GL_DITHER);
    SendBlend();
    SendDepth();
    SendStencil();
    SendScissor();
    SendCull();
    SendColorWriteMask();
}

void RasterState::Apply(const RenderState& state, const Rect& target) {
    if (m_stream.Update(m_blend, Effective(state.blend)))
        SendBlend();
    if (m_stream.Update(m_depth, Effective(state.depth)))
        SendDepth();
    if (m_stream.Update(m_stencil, Effective(state.stencil)))
        SendStencil();
    if (m_stream.Update(m_cull, state.cull))
        SendCull();
    WriteMasks masks;
    // HoldAlpha just sets a flag, which takes effect here, at the next Apply: a held target loses
    // the alpha bit from its mask and keeps the other channels.
    for (int index = 0; index < kRenderTargetCount; ++index)
        masks[index] = m_heldAlpha[index] ? state.colorWriteMask & ~kWriteAlpha : state.colorWriteMask;
    if (m_stream.Update(m_colorWriteMasks, masks))
        SendColorWriteMask();
    if (m_stream.Update(m_viewport, state.viewport)) {
        const DriverTurn driver;
        glViewport(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
        glDepthRange(m_viewport.minDepth, m_viewport.maxDepth);
    }
    SetScissor(state.scissor.enabled ? state.scissor.rect : target, target);
}

// Leaves the blending and culling as they are, since glClear obeys the scissor and the write masks
// but neither of those. Held alpha is not looked at here, so a clear may write it.
void RasterState::OpenForWriting(const Rect& area, const Rect& target, std::uint8_t channels) {
    m_stream.Flush();
    if (m_stream.Update(m_depth, {}))
        SendDepth();
    if (m_stream.Update(m_stencil, {}))
        SendStencil();
    WriteMasks masks;
    masks.fill(channels);
    if (m_stream.Update(m_colorWriteMasks, masks))
        SendColorWriteMask();
    SetScissor(area, target);
}

void RasterState::SetScissor(const Rect& area, const Rect& target) {
    // An area round the whole target becomes the default state, so that full-size draws into
    // targets of different sizes count as no change. Otherwise {0, 0, 100, 50} on a 64 by 64
    // target is sent as {0, 0, 64, 50}.
    const ScissorState wanted = area.Contains(target) ? ScissorState{} : ScissorState{true, Intersection(area, target)};
    if (m_stream.Update(m_scissor, wanted))
        SendScissor();
}

void RasterState::SendBlend() const {
    const DriverTurn driver;
    const BlendFunction& color = m_blend.color;
    const BlendFunction& alpha = m_blend.separateAlpha ? m_blend.alpha : color;
    Switch(GL_BLEND, m_blend.enabled);
    glBlendEquationSeparate(Look(kEquations, color.op), Look(kEquations, alpha.op));
    glBlendFuncSeparate(Look(kFactors, color.source), Look(kFactors, color.destination), Look(kFactors, alpha.source),
                        Look(kFactors, alpha.destination));
}

void RasterState::SendDepth() const {
    const DriverTurn driver;
    Switch(GL_DEPTH_TEST, m_depth.enabled);
    glDepthMask(m_depth.write);
    glDepthFunc(Look(kComparisons, m_depth.function));
}

void RasterState::SendStencil() const {
    const DriverTurn driver;
    Switch(GL_STENCIL_TEST, m_stencil.enabled);
    glStencilFunc(Look(kComparisons, m_stencil.function), m_stencil.reference, m_stencil.readMask);
    glStencilMask(m_stencil.writeMask);
    glStencilOp(Look(kStencilOps, m_stencil.fail), Look(kStencilOps, m_stencil.depthFail),
                Look(kStencilOps, m_stencil.pass));
}

void RasterState::SendScissor() const {
    const DriverTurn driver;
    const Rect& rect = m_scissor.rect;
    Switch(GL_SCISSOR_TEST, m_scissor.enabled);
    // The targets hold their top row first, so top serves as OpenGL's y without being turned over.
    glScissor(rect.left, rect.top, rect.Width(), rect.Height());
}

void RasterState::SendCull() const {
    const DriverTurn driver;
    // With y turned over, what is clockwise on the screen is OpenGL's front.
    Switch(GL_CULL_FACE, m_cull != Cull::None);
    glCullFace(m_cull == Cull::Clockwise ? GL_FRONT : GL_BACK);
}

void RasterState::SendColorWriteMask() const {
    const DriverTurn driver;
    for (int index = 0; index < kRenderTargetCount; ++index) {
        const auto writes = [&](std::uint8_t channel) { return (m_colorWriteMasks[index] & channel) != 0; };
        glColorMaski(index, writes(kWriteRed), writes(kWriteGreen), writes(kWriteBlue), writes(kWriteAlpha));
    }
}

}  // namespace gfx::gl

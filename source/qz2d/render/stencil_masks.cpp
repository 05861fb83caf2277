/*
 * Turns the player's mask operations into stencil, scissor and colour-write state on the device.
 * The operations that begin a shape set the state for the shape drawn after them, BeginContent
 * switches to testing without changing the stencil, and End draws a rectangle with the
 * decrementing state. Levels count from 1, and m_raised is a stack, so masks must close in the
 * reverse of the order in which they opened.
 */
#include "qz2d/render/stencil_masks.h"

#include <array>

#include "host/gfx/device.h"
#include "qz2d/render/render_context.h"

namespace QZ2D {
namespace {

using gfx::StencilOp;

/// Draws pass where the stencil holds `level`. They change either the stencil or the colours.
void UseStencil(gfx::RenderState& state, int level, StencilOp pass) {
    state.stencil.enabled = true;
    state.stencil.function = gfx::Compare::Equal;
    state.stencil.reference = static_cast<std::uint8_t>(level);
    state.stencil.pass = pass;
    state.colorWriteMask = pass == StencilOp::Keep ? gfx::kWriteAll : gfx::kWriteNone;
}

// Draws under the stencil state in force, so UseStencil comes first. Both callers have colour
// writes off, so the white is not seen.
void Cover(CDirectX& context, const gfx::Rect& rect) {
    const auto corner = [](int x, int y) {
        return gfx::ColorVertex{static_cast<float>(x), static_cast<float>(y), 0, gfx::kWhite};
    };
    context.UploadProjection();
    context.NoteUnplacedInk();
    context.GetDevice().Draw(gfx::Primitive::TriangleStrip,
                             std::array{corner(rect.left, rect.top), corner(rect.left, rect.bottom),
                                        corner(rect.right, rect.top), corner(rect.right, rect.bottom)});
}

}  // namespace

void StencilMasks::Reset() {
    m_masking = false;
    m_raised.clear();
}

void StencilMasks::Apply(CDirectX& context, vem::MaskOperation operation, int level, const gfx::Rect& rect) {
    gfx::RenderState& state = context.GetDevice().State();
    // The game's own drawing between the layers may have left the test off.
    state.scissor.enabled = true;
    switch (operation) {
        case vem::MaskOperation::BeginShape:
            // The equality test raises a pixel once only: at level 2 a pixel holding 1 goes to 2
            // and then fails, so overlapping triangles do not count twice.
            UseStencil(state, level - 1, StencilOp::IncrementSaturate);
            m_raised.push_back(rect);
            m_masking = true;
            state.scissor.rect = rect;
            return;

        case vem::MaskOperation::BeginInvertedShape:
            // The reset comes first because the scissor rectangle is read below as the area to
            // raise. The shape then lowers its own pixels back to level - 1, which leaves the mask
            // open around it.
            context.ResetScissor();
            UseStencil(state, level - 1, StencilOp::IncrementSaturate);
            Cover(context, m_raised.emplace_back(state.scissor.rect));
            UseStencil(state, level, StencilOp::DecrementSaturate);
            m_masking = true;
            state.scissor.rect = rect;
            return;

        case vem::MaskOperation::BeginContent:
            if (m_masking)
                UseStencil(state, level, StencilOp::Keep);
            state.scissor.rect = rect;
            return;

        case vem::MaskOperation::End:
            if (!m_masking)
                break;
            UseStencil(state, level, StencilOp::DecrementSaturate);
            Cover(context, m_raised.empty() ? rect : m_raised.back());
            if (!m_raised.empty())
                m_raised.pop_back();
            // Ending a deeper level leaves the stencil test on and colour writes off until a later
            // operation sets them.
            if (level == 1) {
                state.colorWriteMask = gfx::kWriteAll;
                state.stencil.enabled = false;
                m_masking = false;
            }
            break;

        default: break;
    }
    context.ResetScissor();
}

}  // namespace QZ2D

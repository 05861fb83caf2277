/*
 * Saves the device state and blend number, sets up plain textured drawing, and restores both on
 * destruction.
 */
#include "qz2d/text/text_pass.h"

#include "host/gfx/device.h"
#include "qz2d/render/render_context.h"

namespace QZ2D {

TextPass::TextPass(const gfx::TexturePtr& glyphs, gfx::Filter minify, gfx::Filter magnify)
    : m_state(qz2d::GetRenderContext().GetDevice().State()), m_blendNumber(qz2d::GetRenderContext().GetBlendNumber()) {
    CDirectX& context = qz2d::GetRenderContext();
    context.SetDefaultRenderStates();
    context.SetRenderState(kBlendNormal);
    context.SetDefaultShaders();
    context.SetColorConstants(vem::kWhite);
    context.BindTexture(glyphs, minify, magnify);
}

TextPass::~TextPass() {
    // Replaces the whole state, so changes made to it during the pass, such as a scissor or
    // projection, are undone too.
    qz2d::GetRenderContext().GetDevice().State() = std::move(m_state);
    qz2d::GetRenderContext().NoteBlendNumber(m_blendNumber);
}

}  // namespace QZ2D

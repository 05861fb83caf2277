#include "qz2d/render/render_target_texture.h"

#include "host/gfx/device.h"
#include "qz2d/render/render_context.h"

namespace QZ2D {

bool CRenderTargetTexture::Create(int width, int height) {
    Release();
    m_texture = gfx::Texture::CreateRenderTarget(width, height);
    return m_texture != nullptr;
}

void CRenderTargetTexture::Release() {
    End();
    m_texture = nullptr;
}

void CRenderTargetTexture::Begin() {
    CDirectX& context = qz2d::GetRenderContext();
    if (!m_texture || m_saved || !context.HasDevice())
        return;
    gfx::Device& device = context.GetDevice();
    m_saved = {device.State().viewport, device.GetRenderTarget(0), device.GetDepthStencil(),
               device.State().scissor.rect, context.GetRenderSize()};
    device.SetRenderTarget(0, m_texture);
    device.SetDepthStencil(nullptr);
    context.FitTarget(m_texture->Width(), m_texture->Height());
}

void CRenderTargetTexture::End() {
    CDirectX& context = qz2d::GetRenderContext();
    if (m_saved && context.HasDevice()) {
        gfx::Device& device = context.GetDevice();
        device.SetRenderTarget(0, m_saved->target);
        device.SetDepthStencil(m_saved->depthStencil);
        device.State().viewport = m_saved->viewport;
        device.State().scissor.rect = m_saved->scissor;
        context.SetRenderSize(m_saved->renderSize.width, m_saved->renderSize.height);
        context.SetOrthoProjection();
    }
    m_saved.reset();
}

}  // namespace QZ2D

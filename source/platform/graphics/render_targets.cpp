/*
 * Makes, copies and draws textures used as render targets. StateBlockKeeper saves the device's
 * state, redirects drawing to another target and, through its member's destructor, restores both
 * at the end of its scope. DrawScreenQuad leaves its changes to the state in place, so a caller
 * that needs the old state back draws within such a scope.
 */
#include "platform/graphics/render_targets.h"

namespace PlayVideo::Direct3DUtils {

gfx::TexturePtr CreateRenderTargetTexture(int width, int height, gfx::Format format) {
    return gfx::Texture::CreateRenderTarget(width, height, format);
}

bool IsWholeScreen(const gfx::Surface& surface, int width, int height) {
    return surface && surface.texture->IsShownOnScreen() && surface.Bounds() == gfx::Rect{0, 0, width, height};
}

StretchResult StretchSurface(gfx::Device& device, const gfx::Surface& source, const gfx::Surface& destination) {
    if (!source || !destination)
        return StretchResult::NoSurface;
    const bool copied = device.StretchRect(source, std::nullopt, destination, std::nullopt, gfx::Filter::Point);
    return copied ? StretchResult::Ok : StretchResult::InvalidCall;
}

void DrawScreenQuad(gfx::Device& device, const gfx::TexturePtr& texture, int left, int width, int height,
                    gfx::Color color) {
    // Direct3D 9 puts pixel centres on whole coordinates, so moving the corners by half a pixel
    // lines texels up with pixels: left 0 and width 1280 span -0.5 to 1279.5.
    constexpr float kHalfPixel = 0.5f;
    const float x0 = static_cast<float>(left) - kHalfPixel;
    const float x1 = static_cast<float>(left + width) - kHalfPixel;
    const float y0 = -kHalfPixel;
    const float y1 = static_cast<float>(height) - kHalfPixel;
    const gfx::ScreenTexturedVertex corners[] = {
        {x0, y0, 0.0f, 1.0f, color, 0.0f, 0.0f},
        {x1, y0, 0.0f, 1.0f, color, 1.0f, 0.0f},
        {x0, y1, 0.0f, 1.0f, color, 0.0f, 1.0f},
        {x1, y1, 0.0f, 1.0f, color, 1.0f, 1.0f},
    };
    device.State().textures[0] = texture;
    device.State().depth.enabled = false;
    device.Draw(gfx::Primitive::TriangleStrip, corners);
}

// The guard member is initialized before the body runs, so it captures the state from before the
// redirection.
StateBlockKeeper::StateBlockKeeper(gfx::Device& device, const gfx::Surface& target,
                                   const gfx::DepthStencilPtr& depthStencil)
    : m_saved(device) {
    device.SetRenderTarget(0, target);
    device.SetDepthStencil(depthStencil);
}

}  // namespace PlayVideo::Direct3DUtils

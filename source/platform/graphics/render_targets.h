#pragma once

#include <cstdint>

#include "host/gfx/device.h"

/// What everything that draws into a texture shares: video, post effects, backgrounds and panels.
namespace PlayVideo::Direct3DUtils {

/// One level, transparent black. Null when it cannot be made. Any thread may call.
gfx::TexturePtr CreateRenderTargetTexture(int width, int height, gfx::Format format = gfx::Format::A8R8G8B8);

/// Level 0; none for no texture.
inline gfx::Surface GetTextureSurface(const gfx::TexturePtr& texture) {
    return texture;
}

/// Whether the surface is all of a screen's picture of that size: drawing into it draws on the screen.
bool IsWholeScreen(const gfx::Surface& surface, int width, int height);

enum class StretchResult : std::uint32_t { Ok = 0, NoSurface = 0x80004003, InvalidCall = 0x8876086C };

/// Copies all of one surface onto all of another, without filtering.
StretchResult StretchSurface(gfx::Device& device, const gfx::Surface& source, const gfx::Surface& destination);

/// Draws a texture, or the colour alone, over whole pixels from the target's top row down. The texture stays on stage
/// 0 and the depth test stays off.
void DrawScreenQuad(gfx::Device& device, const gfx::TexturePtr& texture, int left, int width, int height,
                    gfx::Color color = gfx::kWhite);

/// Redirects drawing while it exists; then the targets and the whole state are as they were.
class StateBlockKeeper {
public:
    StateBlockKeeper(gfx::Device& device, const gfx::Surface& target, const gfx::DepthStencilPtr& depthStencil);

private:
    gfx::StateGuard m_saved;
};

/// `const auto keeper = PushRenderTarget(…)`: the end of the scope pops it.
[[nodiscard]] inline StateBlockKeeper PushRenderTarget(gfx::Device& device, const gfx::Surface& target,
                                                       const gfx::DepthStencilPtr& depthStencil = nullptr) {
    return {device, target, depthStencil};
}

}  // namespace PlayVideo::Direct3DUtils

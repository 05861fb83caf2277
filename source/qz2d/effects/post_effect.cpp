/*
 * Draws a picture through a derived effect's shader into the effect's own texture, and holds
 * helpers for shaders and parameter values. Render calls ApplyShader before the quad, which draws
 * with the state set there.
 */
#include "qz2d/effects/post_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/graphics/render_targets.h"

namespace Graphics {

using namespace PlayVideo::Direct3DUtils;

SinglePassEffect::SinglePassEffect(gfx::Device& device, int width, int height)
    : m_device(device), m_output(CreateRenderTargetTexture(width, height)) {}

bool SinglePassEffect::Render(const gfx::TexturePtr& source) {
    if (!m_output || !IsActive())
        return false;
    const auto keeper = PushRenderTarget(m_device, m_output);
    m_device.Clear({.color = gfx::kTransparent});
    ApplyShader();
    DrawScreenQuad(m_device, source, 0, m_output->Width(), m_output->Height());
    return true;
}

// The map holds weak pointers, so a shader lives only as long as its users. The name alone is the
// key: while it is in use, a different source is ignored.
gfx::PixelShaderPtr GetSharedPixelShader(gfx::Device& device, const std::string& name, std::string_view source) {
    static std::map<std::string, gfx::PixelShaderPtr::weak_type> shaders;
    gfx::PixelShaderPtr shader = shaders[name].lock();
    if (!shader)
        shaders[name] = shader = device.CreatePixelShader(name, source);
    return shader;
}

// Written as a negated comparison so that not-a-number counts as near zero.
bool IsNearZero(float value) {
    return !(std::abs(value) > std::numeric_limits<float>::epsilon());
}

// Clamps before the cast, which is undefined out of range: 1e12 gives 2000000000.
int ToInteger(float value) {
    constexpr float kLimit = 2e9f;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace Graphics

/*
 * Lays a blurred copy of a picture over the picture itself, in a texture of its own. SetParameter
 * keeps the two render strengths here and passes the blur's names on to the blur. Render turns a
 * source into the finished texture, and returns false without drawing while both render strengths
 * are near zero.
 */
#include "qz2d/effects/luminous_effect.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/render_targets.h"

namespace Graphics {
namespace {

using namespace PlayVideo::Direct3DUtils;

constexpr int kBlurStages = 3;

}  // namespace

LuminousEffect::LuminousEffect(gfx::Device& device, int width, int height)
    : m_device(device),
      m_blur(Game::MakeHexagonalBlurEffectMultiStage(device, width, height, kBlurStages)),
      m_target(CreateRenderTargetTexture(width, height)) {}

void LuminousEffect::SetParameter(std::string_view name, float value) {
    if (name == "RenderStrengthAdd") {
        m_renderStrengthAdd = std::max(value, 0.0f);
        return;
    }
    if (name == "RenderStrengthMax") {
        m_renderStrengthMax = std::max(value, 0.0f);
        return;
    }
    if (name == "BlurStrength")
        m_blurStrengthX = m_blurStrengthY = value;
    else if (name == "BlurStrengthX")
        m_blurStrengthX = value;
    else if (name == "BlurStrengthY")
        m_blurStrengthY = value;
    else
        return;
    m_blur->SetParameter(name, value);
}

bool LuminousEffect::Render(const gfx::TexturePtr& source) {
    if ((IsNearZero(m_renderStrengthAdd) && IsNearZero(m_renderStrengthMax)) || !m_target || !m_blur->HasShaders())
        return false;
    m_blur->Apply(source);
    // The plain picture goes in before Draw adds the glow: copied afterwards, it would overwrite
    // the glow.
    StretchSurface(m_device, GetTextureSurface(source), GetTextureSurface(m_target));
    const auto keeper = PushRenderTarget(m_device, m_target);
    char strengths[64];
    // Draw takes its strengths as text: 0.5 and 0.25 become "0.500000,0.250000".
    std::snprintf(strengths, sizeof strengths, "%f,%f", m_renderStrengthAdd, m_renderStrengthMax);
    m_blur->Draw(strengths);
    return true;
}

}  // namespace Graphics

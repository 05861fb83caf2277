/*
 * Draws the radar's hexagon as a triangle fan into a render target, and hands textures prepared
 * ahead of time to the renderers that need them. Each Update draws the shown values and then moves
 * them a step towards `targetValues`, so a change glides over several frames. The ratio shown at a
 * corner decides both its distance from the centre and its colour. Offered textures wait in one
 * list shared between threads, which is touched only under its mutex, until a renderer of the same
 * size takes them or DropOffered clears them.
 */
#include "ui/profile/radar_renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "platform/graphics/render_targets.h"
#include "platform/math/numbers.h"
#include "qz2d/immortal.h"
#include "qz2d/render/render_context.h"

namespace {

// Turns hundredths of a percent into a ratio: 10000 becomes 1.
constexpr float kRatioPerUnit = 0.0001f;
constexpr float kGlideShare = 0.16f;
constexpr float kLeastGlide = 0.001f;
constexpr float kLeastRadius = 0.1f;
// Above a ratio of 1 the radius grows at this share of the rate below it, so very high values stay
// closer to the full hexagon.
constexpr float kGrowthBeyondFull = 0.65f;

constexpr gfx::Color kEffectCenter = 0xFF5050FF;
constexpr gfx::Color kPlayerCenter = 0xFFFF4E00;

// The order has to be alpha, red, green, blue, since GetCornerColor packs the curves in the order
// they stand. They are evaluated at a corner's ratio, with 1 for a full value.
std::array<Interpolations::Curve<>, 4> MakeCurves(bool playerStyle) {
    const auto alpha = [](float full, float beyond) {
        return Interpolations::MakeLinearInterpolation<float, float>(
            {{0, 150}, {1, full}, {1.11f, full}, {1.27f, beyond}});
    };
    const auto channel = [](float low, float full, float high) {
        return Interpolations::MakeLinearInterpolation<float, float>({{0.75f, low}, {1, full}, {1.5f, high}});
    };
    if (playerStyle)
        return {alpha(180, 200), channel(255, 255, 255), channel(78, 80, 84), channel(0, 0, 0)};
    return {alpha(200, 230), channel(60, 80, 255), channel(112.5f, 150, 0), channel(255, 255, 25)};
}

// Covers 16 percent of the gap per call: from 0 towards 1 it gives 0.16, then 0.2944. Once the gap
// is below 0.00625 that share is smaller than the least step, which takes over so that the glide
// comes to an end. The min and max keep it from passing the target.
float StepTowards(float shown, float target) {
    if (FloatNearlyEqual(target, shown))
        return shown;
    const float step = (target - shown) * kGlideShare;
    return target > shown ? std::min(shown + std::max(step, kLeastGlide), target)
                          : std::max(shown + std::min(step, -kLeastGlide), target);
}

// A ratio of 1.2 gives 1.13, and 0.05 is raised to 0.1 so that the hexagon never shrinks to a
// point. Both branches meet at 1.
float RadiusFactor(float ratio) {
    return ratio > 1 ? 1 + (ratio - 1) * kGrowthBeyondFull : std::max(ratio, kLeastRadius);
}

struct OfferedTextures {
    std::mutex mutex;
    std::vector<gfx::TexturePtr> textures;
};

OfferedTextures& GetOfferedTextures() {
    static auto& offered = QZ2D::MakeImmortal<OfferedTextures>();
    return offered;
}

/// One that was offered, or else a new one.
qz2d::VemTexturePtr MakeTexture(int side) {
    OfferedTextures& offered = GetOfferedTextures();
    std::unique_lock lock(offered.mutex);
    const auto found = std::ranges::find_if(offered.textures, [side](const gfx::TexturePtr& texture) {
        return texture->Width() == side && texture->Height() == side;
    });
    if (found == offered.textures.end()) {
        // Unlocked before the new texture is made, so that other threads can reach the list
        // meanwhile.
        lock.unlock();
        return MakeRenderTargetVemTextureEx(side, side);
    }
    // Moved out before the erase, which invalidates `found`. Off the list, the texture cannot go
    // to a second renderer.
    gfx::TexturePtr texture = std::move(*found);
    offered.textures.erase(found);
    lock.unlock();
    return MakeVemTextureEx(std::move(texture));
}

}  // namespace

gamedata::RadarMap MakeRadarAxisSet() {
    gamedata::RadarMap values;
    for (const RadarAxis axis : ui::kRadarCorners)
        values[axis] = 0;
    return values;
}

namespace ui {

std::uint32_t GetRadarValue(const gamedata::RadarMap& values, RadarAxis axis) {
    const auto found = values.find(axis);
    return found == values.end() ? 0 : found->second;
}

}  // namespace ui

EffectVisualizerTextureRenderer::EffectVisualizerTextureRenderer(int size, bool playerStyle)
    : m_size(size),
      m_texture(MakeTexture(2 * size)),
      m_centerColor(playerStyle ? kPlayerCenter : kEffectCenter),
      m_curves(MakeCurves(playerStyle)) {
    // The device's loader gives the texture its storage on a thread of its own before the first frame draws it.
    if (!m_texture->IsPlaceholder())
        gfx::OfferForPreload(m_texture->GetTexture());
}

void EffectVisualizerTextureRenderer::Offer(int size) {
    if (!qz2d::GetRenderContext().HasDevice())
        return;
    // Made and passed to the loader before the lock is taken. Only a texture that the loader
    // accepted joins the list.
    gfx::TexturePtr texture = gfx::Texture::CreateRenderTarget(2 * size, 2 * size);
    if (!texture || !gfx::OfferForPreload(texture))
        return;
    OfferedTextures& offered = GetOfferedTextures();
    const std::scoped_lock lock(offered.mutex);
    offered.textures.push_back(std::move(texture));
}

void EffectVisualizerTextureRenderer::DropOffered() {
    OfferedTextures& offered = GetOfferedTextures();
    const std::scoped_lock lock(offered.mutex);
    offered.textures.clear();
}

// Because drawing comes first, a new renderer's first frame shows all corners at 0, that is, at
// the least radius.
void EffectVisualizerTextureRenderer::Update() {
    Render();
    for (int corner = 0; corner < gamedata::kRadarAxisCount; ++corner) {
        const auto target = static_cast<float>(ui::GetRadarValue(targetValues, ui::kRadarCorners[corner]));
        m_shownValues[corner] = StepTowards(m_shownValues[corner], target * kRatioPerUnit);
    }
}

// Each pass moves the earlier channels up by 8 bits, so the first curve ends up on top. In the
// player's style a ratio of 1 gives 0xB4FF5000: alpha 180, red 255, green 80, blue 0.
gfx::Color EffectVisualizerTextureRenderer::GetCornerColor(float ratio) const {
    gfx::Color color = 0;
    for (const auto& curve : m_curves)
        color = color << 8 | static_cast<std::uint8_t>(curve->Evaluate(ratio));
    return color;
}

void EffectVisualizerTextureRenderer::Render() const {
    if (m_texture->IsPlaceholder())
        return;
    const auto center = static_cast<float>(m_size);
    // One vertex for the centre, six for the corners, and the first corner once more to close the
    // fan.
    std::array<gfx::ScreenColorVertex, gamedata::kRadarAxisCount + 2> fan{{{center, center, 0, 1, m_centerColor}}};
    for (int i = 0; i <= gamedata::kRadarAxisCount; ++i) {
        const float ratio = m_shownValues[i % gamedata::kRadarAxisCount];
        // With size 100 the centre is (100, 100) and a ratio of 1 gives radius 50: corner 0 lies
        // at (100, 50), corner 1 about (143, 75). The other half of the space is room for values
        // above full; the edge is reached at a ratio of about 2.54.
        const float radius = center * 0.5f * RadiusFactor(ratio);
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 3;
        fan[i + 1] = {center + radius * std::sin(angle), center - radius * std::cos(angle), 0, 1,
                      GetCornerColor(ratio)};
    }

    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    const auto keeper = PlayVideo::Direct3DUtils::PushRenderTarget(device, m_texture->GetSurface());
    // The plain state writes the vertex colours as they are.
    device.State() = {.viewport = device.State().viewport};
    // Cleared to transparent, or the previous frame's hexagon would remain under the new one.
    device.Clear({.color = gfx::Color{0}});
    device.Draw(gfx::Primitive::TriangleFan, fan);
}

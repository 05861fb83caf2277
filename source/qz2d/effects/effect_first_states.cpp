#include "qz2d/effects/effect_first_states.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/gfx/capture.h"
#include "host/gfx/texture.h"
#include "platform/graphics/render_targets.h"
#include "platform/math/random.h"
#include "qz2d/effects/color_effects.h"
#include "qz2d/effects/crt_monitor_effect.h"
#include "qz2d/effects/noise_effect.h"
#include "qz2d/render/render_context.h"

namespace Graphics {
namespace {

using PlayVideo::Direct3DUtils::CreateRenderTargetTexture;

/// Sides that are not powers of two, as a capture's and a screen's are; the driver's code differs for those.
constexpr int kWidth = 3;
constexpr int kHeight = 5;
constexpr int kConversionModes = 5;
constexpr float kConversionPercent = 50;
constexpr float kNoiseStrength = 100;
/// Of the draws' own numbers: a play finds the process's numbers as they would have been without these draws.
constexpr std::uint32_t kOwnSeed = 1;

template <class Effect>
std::shared_ptr<SinglePassEffect> Make(gfx::Device& device, std::initializer_list<std::pair<const char*, float>> set) {
    auto effect = std::make_shared<Effect>(device, kWidth, kHeight);
    for (const auto& [name, value] : set)
        effect->SetParameter(name, value);
    return effect;
}

std::shared_ptr<SinglePassEffect> MakeCalmNoise(gfx::Device& device) {
    auto noise = std::make_shared<NoiseEffect>(device, kWidth, kHeight);
    noise->SetParameter("WholeNoiseStrength", kNoiseStrength);
    noise->FixSeed(kOwnSeed);
    return noise;
}

std::shared_ptr<SinglePassEffect> MakeActiveMonitor(gfx::Device& device, platform::RandomEngine& random) {
    auto monitor = std::make_shared<CrtMonitorEffect>(device, kWidth, kHeight, random);
    monitor->SetParameter("Active", 1.0f);
    return monitor;
}

/// Each effect set going, as a chart sets it; the colour conversion once in each of its modes.
std::vector<std::shared_ptr<SinglePassEffect>> MakeEffectsGoing(gfx::Device& device, platform::RandomEngine& random) {
    std::vector<std::shared_ptr<SinglePassEffect>> effects{
        Make<ChromaticAberration>(device, {{"Strength", 0.01f}}),
        Make<RadicalBlur>(device, {{"Strength", 0.5f}}),
        MakeCalmNoise(device),
        MakeActiveMonitor(device, random),
    };
    for (int mode = 0; mode < kConversionModes; ++mode)
        effects.push_back(
            Make<ColorConversion>(device, {{"Mode", static_cast<float>(mode)}, {"Strength", kConversionPercent}}));
    return effects;
}

}  // namespace

void DrawPostEffectsFirstStates(gfx::Device& device) {
    if (!gfx::IsScreenDrawing())
        return;
    // A capture: a picture drawn into, of one level.
    const gfx::TexturePtr source = CreateRenderTargetTexture(kWidth, kHeight);
    if (!source)
        return;
    const gfx::StateGuard keeper(device);
    CDirectX& context = qz2d::GetRenderContext();
    platform::RandomEngine ownNumbers(kOwnSeed);
    for (const std::shared_ptr<SinglePassEffect>& effect : MakeEffectsGoing(device, ownNumbers)) {
        // As the 2D engine leaves the device after a level's own drawing, its pictures read smoothly to their edges.
        for (const gfx::Filter minFilter : {gfx::Filter::Linear, gfx::Filter::Anisotropic}) {
            context.SetDefaultRenderStates();
            gfx::RenderState& state = device.State();
            state.scissor.enabled = false;
            state.samplers[0] = {.minFilter = minFilter,
                                 .magFilter = gfx::Filter::Linear,
                                 .mipFilter = gfx::Filter::Linear,
                                 .addressU = gfx::Address::Clamp,
                                 .addressV = gfx::Address::Clamp};
            if (effect->Render(source))
                device.ReadBack(effect->GetTexture());
        }
    }
}

}  // namespace Graphics

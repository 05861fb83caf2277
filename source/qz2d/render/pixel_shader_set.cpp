/*
 * Compiles the pixel shaders and puts them, with their constants, into the device's state for the
 * draws that follow. CreatePixelShaders comes first, since the other methods bind what it made.
 * ApplyEffect binds a single effect at once, while SetEffectParam only gathers adjustments, which
 * ApplyColorAdjust later turns into one shader, its constants and a tone curve texture. Those
 * adjustments last until they are disabled or ResetColorAdjust drops them. Both paths write the
 * same HSV register, so it holds the values of whichever came last.
 */
#include "qz2d/render/pixel_shader_set.h"

#include <algorithm>
#include <string>
#include <utility>

#include "host/gfx/device.h"
#include "qz2d/log.h"
#include "qz2d/render/shader_sources.h"

namespace QZ2D {
namespace {

constexpr char kCategory[] = "vem_pixel_shader";
constexpr int kToneCount = std::tuple_size_v<vem::ToneCurve>;
constexpr float kPercent = 0.01f;
constexpr float kTurnsPerDegree = 0.0027777778f;

// Positions in the adjustment's curves. SetEffectParam copies the caller's curves in the order
// given, so that order has to match this one.
enum Curve { kMaster, kRed, kGreen, kBlue, kAlpha };

// Disabled, the group becomes empty. Enabled, it starts from zeros, so a short input leaves the
// rest at 0, and values beyond Count are ignored.
template <std::size_t Count>
void Assign(std::optional<std::array<float, Count>>& group, bool enable, std::span<const float> values) {
    group.reset();
    if (enable)
        std::copy_n(values.begin(), std::min(Count, values.size()), group.emplace().begin());
}

}  // namespace

// Looks at what is set, not at its values: a brightness and contrast of 0 still count as an
// adjustment.
bool PixelShaderSet::Adjustment::IsEmpty() const {
    return !matrix && !hsvShift && !brightnessContrast &&
           std::ranges::none_of(curves, [](const auto& curve) { return curve.has_value(); });
}

bool PixelShaderSet::CreatePixelShaders() {
    const auto compile = [&](gfx::PixelShaderPtr& shader, const char* name, const char* source) {
        std::string errors;
        shader = m_device.CreatePixelShader(name, source, &errors);
        if (!shader)
            LogWarning(kCategory, "%s %s", name, errors.c_str());
        return shader != nullptr;
    };
    const auto compileEffect = [&](EffectId effect, const char* name, const char* source) {
        return compile(m_effects[static_cast<std::size_t>(effect)], name, source);
    };
    m_toneCurve = gfx::Texture::Create({.width = kToneCount, .height = 1, .usage = gfx::Usage::Dynamic});
    // The new texture holds no curves yet, so the next adjustment has to fill it.
    m_curvesWritten.reset();
    // Stops at the first failure, leaving the shaders after it uncompiled by this call.
    return compile(m_default, "DefaultPixelShader", kDefaultPixelShader) && m_toneCurve &&
           compile(m_colorAdjust, "ColorAdjustPixelShader", kColorAdjustShader) &&
           compile(m_whiteBlend, "WhiteBlendPixelShader", kWhiteBlendShader) &&
           compileEffect(EffectId::Gray, "RenderGrayPixelShader", kGrayShader) &&
           compileEffect(EffectId::Sepia, "RenderSepiaPixelShader", kSepiaShader) &&
           compileEffect(EffectId::RasterScroll, "RasterScrollShader", kRasterScrollShader) &&
           compileEffect(EffectId::AlphaBlur, "AlphaBlurShader", kAlphaBlurShader) &&
           compileEffect(EffectId::Hsv, "HSVPixelShader", kHsvShader);
}

bool PixelShaderSet::IsDefaultBound() const {
    // Without the first test, a missing default shader would equal an empty binding.
    return m_default && m_device.State().pixelShader == m_default;
}

void PixelShaderSet::Bind(const gfx::PixelShaderPtr& shader) {
    m_device.State().pixelShader = shader;
}

void PixelShaderSet::BindColorShader(bool whiteBlend) {
    Bind(whiteBlend ? m_whiteBlend : m_default);
}

// An unknown effect, or a callback effect without a callback, leaves the bound shader as it was.
void PixelShaderSet::ApplyEffect(const EffectBlock& block) {
    const auto index = static_cast<std::size_t>(block.effect);
    if (index < m_effects.size())
        Bind(m_effects[index]);
    else if (block.effect != EffectId::Callback)
        LogWarning(kCategory, "不正なシェーダーID(%lu)が発行されました。", index);
    else if (block.callback)
        block.callback(m_device, block.context);

    const auto [first, second, third] = block.params;
    gfx::Constants& constants = m_device.State().pixelConstants;
    if (block.effect == EffectId::RasterScroll)
        constants[kRasterScrollRegister] = {first, second, third, 0};
    else if (block.effect == EffectId::Hsv)
        constants[kHsvRegister] = {first * kTurnsPerDegree, second * kPercent, third * kPercent, 0};
}

void PixelShaderSet::SetEffectParam(vem::EffectKind kind, bool enable, const vem::EffectParams& params) {
    switch (kind) {
        case vem::EffectKind::ColorMatrix: Assign(m_adjustment.matrix, enable, params.values); break;
        case vem::EffectKind::BrightnessContrast: Assign(m_adjustment.brightnessContrast, enable, params.values); break;
        case vem::EffectKind::HsvShift:
        case vem::EffectKind::HsvColorize:
            // Shift and colorize share this group: the later one replaces the other, and disabling
            // either clears it. The last component tells the shader which it is, whatever the
            // caller passed there.
            Assign(m_adjustment.hsvShift, enable, params.values);
            if (enable)
                m_adjustment.hsvShift->back() = kind == vem::EffectKind::HsvColorize ? 1 : 0;
            break;
        case vem::EffectKind::ToneCurves:
            std::ranges::transform(params.curves, m_adjustment.curves.begin(), [&](const vem::ToneCurve* curve) {
                // A null curve clears its place even when enabled.
                return enable && curve ? std::optional(*curve) : std::nullopt;
            });
            break;
    }
}

void PixelShaderSet::ResetColorAdjust() {
    m_adjustment = {};
}

void PixelShaderSet::ApplyColorAdjust(bool whiteBlend) {
    // With an adjustment, whiteBlend has no effect.
    if (m_adjustment.IsEmpty() || !m_colorAdjust)
        return BindColorShader(whiteBlend);
    Bind(m_colorAdjust);
    UploadConstants();
    // The texture is rewritten only when the curves differ from those it was last filled with.
    if (m_curvesWritten != m_adjustment.curves) {
        UpdateToneCurve();
        m_curvesWritten = m_adjustment.curves;
    }
    m_device.State().textures[kToneCurveSampler] = m_toneCurve;
    m_device.State().samplers[kToneCurveSampler] = {gfx::Filter::Linear, gfx::Filter::Linear, gfx::Filter::Linear,
                                                    gfx::Address::Clamp, gfx::Address::Clamp};
}

void PixelShaderSet::UploadConstants() {
    constexpr std::array<float, 20> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    gfx::Constants& constants = m_device.State().pixelConstants;
    // Rows of four: the first three hold the colour factors, the last the added offsets. The
    // fourth row and column, which concern alpha, are not passed on.
    const auto m = m_adjustment.matrix.value_or(kIdentity);
    constants[kColorMatrixRegister] = {m[0], m[1], m[2], 0};
    constants[kColorMatrixRegister + 1] = {m[4], m[5], m[6], 0};
    constants[kColorMatrixRegister + 2] = {m[8], m[9], m[10], 0};
    constants[kColorMatrixRegister + 3] = {m[16], m[17], m[18], 1};
    const auto [brightness, contrast] = m_adjustment.brightnessContrast.value_or(std::array<float, 2>{});
    constants[kBrightnessContrastRegister] = {brightness * kPercent, contrast * kPercent, 0, 0};
    constants[kHsvRegister] = m_adjustment.hsvShift.value_or(gfx::Vec4{});
}

void PixelShaderSet::UpdateToneCurve() {
    const auto through = [&](Curve curve, gfx::Color tone) -> gfx::Color {
        return m_adjustment.curves[curve] ? (*m_adjustment.curves[curve])[tone] : tone;
    };
    const gfx::TextureLock lock = m_toneCurve->Lock();
    // Colours go through their own curve, then the master; alpha only through its own. If red
    // takes 10 to 20 and the master 20 to 40, texel 10 holds red 40.
    for (int tone = 0; lock && tone < kToneCount; ++tone)
        lock.Row<gfx::Color>(0)[tone] = through(kAlpha, tone) << 24 | through(kMaster, through(kRed, tone)) << 16 |
                                        through(kMaster, through(kGreen, tone)) << 8 |
                                        through(kMaster, through(kBlue, tone));
}

}  // namespace QZ2D

/*
 * Shifts and jitters the rows of a picture by amounts held in a texture with one texel for each
 * row. Update starts random bands and drops expired ones. ApplyShader repaints the row texture
 * from the overall noise, the bands and the mask, then hands it to the shader with a seed; the
 * inherited Render calls it just before drawing.
 */
#include "qz2d/effects/noise_effect.h"

#include <algorithm>

#include "host/zel/time.h"
#include "platform/graphics/render_targets.h"
#include "platform/math/random.h"

namespace Graphics {
namespace {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr int kSeedRange = 65536;

// Red moves a row sideways, and fract wraps it round. Green plus a hundredth of blue scales the
// jitter, whose size and direction vary by pixel. Only the whole part of the seed counts.
constexpr std::string_view kShader = R"(
void main() {
    float random = fract(sin(dot(vTexCoord, vec2(12.9898, 78.233)) + trunc(pc[2].x)) * 43758.5453);
    vec3 noise = texture(s1, vec2(vTexCoord.y, 0.0)).rgb;
    float jitter = (noise.g + noise.b * 0.01) * (random <= 0.5 ? random : -random);
    oColor = texture(s0, vec2(fract(vTexCoord.x - noise.r + jitter), vTexCoord.y)) * vColor;
})";

}  // namespace

NoiseEffect::NoiseEffect(gfx::Device& device, int width, int height)
    : SinglePassEffect(device, width, height),
      m_shader(GetSharedPixelShader(device, "NoiseEffect", kShader)),
      m_rowCount(height),
      m_rowNoise(PlayVideo::Direct3DUtils::CreateRenderTargetTexture(height, 1, gfx::Format::X8R8G8B8)) {}

void NoiseEffect::SetParameter(std::string_view name, float value) {
    if (name == "WholeNoiseStrength")
        m_whole.strength = static_cast<std::uint16_t>(ToInteger(value));
    else if (name == "WholeNoiseShift")
        m_whole.shift = static_cast<std::uint8_t>(ToInteger(value));
    else if (name == "RandomNoisePercent")
        m_randomPercent = ToInteger(value);
    else if (name == "StartMaskRegion")
        m_maskStart = std::clamp(value, 0.0f, 1.0f);
    else if (name == "EndMaskRegion")
        m_maskEnd = std::clamp(value, 0.0f, 1.0f);
}

// The fractions are not clamped here: FillRows keeps the rows in range, and an end at or before
// the start masks nothing.
void NoiseEffect::SetMaskRegion(float start, float end) {
    m_maskStart = start;
    m_maskEnd = end;
}

void NoiseEffect::Calm() {
    m_whole = {};
    m_randomPercent = 0;
    m_bands.clear();
}

void NoiseEffect::Update(float) {
    const std::int64_t now = zel_time_tick_msec();
    if (RandomRange(0, 100) < m_randomPercent) {
        m_bands.push_back({.firstRow = RandomRange(1, m_rowCount),
                           .rows = RandomRange(1, m_rowCount / 8),
                           .start = now,
                           .end = now + RandomRange(100, 800),
                           .drift = RandomRange(-m_rowCount / 10, m_rowCount / 10),
                           .noise = {static_cast<std::uint16_t>(RandomRange(128, 9182)),
                                     static_cast<std::uint8_t>(RandomRange(0, 255))}});
    }
    std::erase_if(m_bands, [now](const Band& band) { return band.end < now; });
}

// Packs the shift into red and the strength's high and low bytes into green and blue: strength 384
// gives green 1 and blue 128. Rows beyond the texture are cut off, so a band may drift across an
// edge. The sum is 64-bit because two large ints could overflow.
void NoiseEffect::FillRows(int first, int count, Noise noise) {
    const auto inside = [this](std::int64_t row) {
        return static_cast<int>(std::clamp<std::int64_t>(row, 0, m_rowCount));
    };
    const int end = inside(std::int64_t{first} + count);
    if (inside(first) < end)
        m_device.ColorFill(m_rowNoise, gfx::Rect{inside(first), 0, end, 1},
                           gfx::kBlack | noise.shift << 16 | noise.strength);
}

void NoiseEffect::ApplyShader() {
    if (!IsActive())
        return;
    // Later fills replace earlier ones, so the bands cover the overall noise and the mask, filled
    // last with zero noise, clears its rows.
    FillRows(0, m_rowCount, m_whole);
    const std::int64_t now = zel_time_tick_msec();
    for (const Band& band : m_bands) {
        // A band from row 500 with drift 100, 200 ms into a life of 400, has age 0.5 and starts at
        // row 550.
        const float age = static_cast<float>(now - band.start) / static_cast<float>(band.end - band.start);
        FillRows(band.firstRow + ToInteger(static_cast<float>(band.drift) * age), band.rows, band.noise);
    }
    const auto rows = static_cast<float>(m_rowCount);
    FillRows(ToInteger(m_maskStart * rows), ToInteger((m_maskEnd - m_maskStart) * rows), {});

    gfx::RenderState& state = m_device.State();
    state.textures[1] = m_rowNoise;
    state.samplers[1] = {};
    state.pixelShader = m_shader;
    state.pixelConstants[kEffectRegister] = {m_fixedSeed ? *m_fixedSeed
                                                         : static_cast<float>(RandomRange(-kSeedRange, kSeedRange))};
}

std::shared_ptr<NoiseEffect> MakeNoiseEffect(gfx::Device& device) {
    return std::make_shared<NoiseEffect>(device, kScreenWidth, kScreenHeight);
}

}  // namespace Graphics

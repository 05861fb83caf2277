/*
 * Implements three effects that redraw a picture through one pixel shader: colour fringes, a
 * colour conversion in five modes, and a smear towards a point. The constructors obtain the
 * shaders, SetParameter passes a named value to its setter and ignores unknown names, and
 * ApplyShader puts shader and settings into the device's state. The settings share one constant
 * register, which the shader texts read as pc[2], so both sides must agree on the order of its
 * values.
 */
#include "qz2d/effects/color_effects.h"

#include <algorithm>

namespace Graphics {
namespace {

// Blue and alpha are read at the pixel itself, red and green nearer the centre. At strength 0.01,
// the pixel at x = 1.0 takes red from 0.5 * 0.98 + 0.5 = 0.99 and green from 0.995.
constexpr std::string_view kAberrationShader = R"(
void main() {
    vec2 fromCentre = vTexCoord - 0.5;
    vec4 color = texture(s0, vTexCoord) * vColor;
    color.r = texture(s0, fromCentre * (1.0 - 2.0 * pc[2].x) + 0.5).r;
    color.g = texture(s0, fromCentre * (1.0 - pc[2].x) + 0.5).g;
    if (color.a < 0.01) discard;
    oColor = color;
})";

// Averages six samples, from the pixel itself inwards, with steps that grow with the distance. At
// strength 0.6, a pixel 0.5 away has a pull of 0.05, so its last sample lies at 1 - 5 * 0.05 =
// 0.75 of that distance.
constexpr std::string_view kRadialBlurShader = R"(
void main() {
    vec2 fromCentre = vTexCoord - pc[2].xy;
    float pull = pc[2].z / 6.0 * length(fromCentre);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 6; ++i)
        sum += texture(s0, pc[2].xy + fromCentre * (1.0 - pull * float(i)));
    if (sum.a / 6.0 < 0.01) discard;
    oColor = sum / 6.0;
})";

/// What each of the first four modes makes of the colour `c`.
constexpr const char* kConversions[] = {
    "vec3(dot(c, vec3(0.298912, 0.586611, 0.114478)))",
    "c * mat3(0.393, 0.769, 0.189, 0.349, 0.686, 0.168, 0.272, 0.534, 0.131)",
    "1.0 - c",
    "1.0 - min(c.r, min(c.g, c.b)) - max(c.r, max(c.g, c.b)) + c",
};

// The conversion becomes the body of Convert, so it must be a GLSL expression of `c` that yields a
// vec3. A strength of 50 gives the midpoint of old and new colour.
std::string BlendedConversionShader(const char* conversion) {
    return std::string("vec3 Convert(vec3 c) { return ") + conversion + R"(; }
void main() {
    vec4 base = texture(s0, vTexCoord) * vColor;
    oColor = vec4(mix(base.rgb, Convert(base.rgb), pc[2].x * 0.01), base.a);
})";
}

// A hue is wrapped only once, so large shifts differ from their remainder. Charts are made for that look.
constexpr std::string_view kHueShiftShader = R"(
float Channel(float hue, float low, float high) {
    hue += hue < 0.0 ? 360.0 : hue >= 360.0 ? -360.0 : 0.0;
    float rise = hue < 60.0 ? hue / 60.0 : hue < 180.0 ? 1.0 : hue < 240.0 ? (240.0 - hue) / 60.0 : 0.0;
    return clamp(mix(low, high, rise), 0.0, 1.0);
}
void main() {
    vec4 color = texture(s0, vTexCoord);
    float high = max(color.r, max(color.g, color.b));
    float low = min(color.r, min(color.g, color.b));
    float hue = 0.0;
    if (high - low < 1.0 / 256.0) {
        high = low = (high + low) * 0.5;
    } else {
        vec3 c = (high - color.rgb) / (high - low);
        hue = 60.0 * (color.r == high ? c.b - c.g : color.g == high ? 2.0 + c.r - c.b : 4.0 + c.g - c.r);
        hue += hue < 0.0 ? 360.0 : 0.0;
    }
    hue += pc[2].x;
    oColor = vec4(Channel(hue + 120.0, low, high), Channel(hue, low, high), Channel(hue - 120.0, low, high), color.a);
})";

void Bind(gfx::Device& device, const gfx::PixelShaderPtr& shader, const gfx::Vec4& constants) {
    device.State().pixelShader = shader;
    device.State().pixelConstants[kEffectRegister] = constants;
}

}  // namespace

ChromaticAberration::ChromaticAberration(gfx::Device& device, int width, int height)
    : SinglePassEffect(device, width, height),
      m_shader(GetSharedPixelShader(device, "ChromaticAberration", kAberrationShader)) {}

void ChromaticAberration::SetParameter(std::string_view name, float value) {
    if (name == "Strength")
        SetStrength(value);
}

void ChromaticAberration::ApplyShader() {
    Bind(m_device, m_shader, {m_strength});
}

ColorConversion::ColorConversion(gfx::Device& device, int width, int height) : SinglePassEffect(device, width, height) {
    // The index is the Mode's value, so kConversions must keep the order of the enum.
    for (std::size_t mode = 0; mode < std::size(kConversions); ++mode) {
        m_shaders[mode] = GetSharedPixelShader(device, "ColorConversion" + std::to_string(mode),
                                               BlendedConversionShader(kConversions[mode]));
    }
    // Mode::HueShift is 4, the last slot.
    m_shaders.back() = GetSharedPixelShader(device, "HueShift", kHueShiftShader);
}

void ColorConversion::SetParameter(std::string_view name, float value) {
    // The mode indexes m_shaders, so it is kept in range: 7 becomes HueShift, -1 Grayscale.
    if (name == "Mode")
        SetMode(std::clamp(static_cast<Mode>(ToInteger(value)), Mode::Grayscale, Mode::HueShift));
    else if (name == "Strength" || name == "Percent")
        SetStrength(value);
}

void ColorConversion::ApplyShader() {
    // Limited here and not when set, because the limit depends on the mode, which may be set
    // later: 150 stays 150 degrees for a hue shift but becomes 100 percent otherwise.
    Bind(m_device, Shader(), {std::clamp(m_strength, 0.0f, m_mode == Mode::HueShift ? 360.0f : 100.0f)});
}

RadicalBlur::RadicalBlur(gfx::Device& device, int width, int height)
    : SinglePassEffect(device, width, height),
      m_shader(GetSharedPixelShader(device, "RadicalBlur", kRadialBlurShader)) {}

void RadicalBlur::SetParameter(std::string_view name, float value) {
    if (name == "Strength")
        SetStrength(value);
    else if (name == "CenterPositionX")
        SetCenterPositionX(value);
    else if (name == "CenterPositionY")
        SetCenterPositionY(value);
}

void RadicalBlur::ApplyShader() {
    Bind(m_device, m_shader, {m_center[0], m_center[1], m_strength});
}

}  // namespace Graphics

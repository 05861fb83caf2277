/*
 * Holds shader bodies as string constants beside the indices of the registers and samplers they
 * use. The vertex shader hands a tinted colour and texture coordinates to the pixel shaders, which
 * sample s0 at or around those coordinates. All of these but the straightening one also multiply
 * by that colour and add pc[0]. The shader text writes its indices as plain numbers, so a constant
 * changed here must be changed there too.
 */
#pragma once

/// The 2D engine's shaders, and the registers and samplers that they read.
namespace QZ2D {

// Vertex constants.
inline constexpr int kProjectionRegister = 0;
inline constexpr int kMultiplyRegister = 4;

// Pixel constants.
inline constexpr int kAddRegister = 0;
inline constexpr int kHsvRegister = 1;  ///< The alpha blur takes its offset from here too.
inline constexpr int kBrightnessContrastRegister = 2;
// Takes four registers: pc[4] to pc[6] are what the texel's red, green and blue contribute, and
// pc[7] is an offset.
inline constexpr int kColorMatrixRegister = 4;
inline constexpr int kRasterScrollRegister = 8;

inline constexpr int kBackdropSampler = 1;
inline constexpr int kToneCurveSampler = 7;

// The colour is clamped before it is interpolated, so a multiplier that takes it above 1 saturates
// at the corners.
inline constexpr char kEngineVertexShader[] = R"(
void main() {
    oPosition = DotRows(aPosition, 0);
    vColor = clamp(aColor * vc[4], 0.0, 1.0);
    vTexCoord = aTexCoord;
})";

inline constexpr char kDefaultPixelShader[] = R"(
void main() {
    oColor = vColor * texture(s0, vTexCoord) + pc[0];
})";

/// Under the multiplying blend a transparent pixel must be white to leave the screen alone.
inline constexpr char kWhiteBlendShader[] = R"(
void main() {
    vec4 color = clamp(vColor * texture(s0, vTexCoord) + pc[0], 0.0, 1.0);
    oColor = vec4(mix(texture(s1, vTexCoord).rgb, color.rgb, color.a), color.a);
})";

/// Takes a picture whose colour is weighed by its alpha back to straight colour; nothing is left where nothing was.
inline constexpr char kStraightenShader[] = R"(
void main() {
    vec4 texel = texture(s0, vTexCoord);
    oColor = texel.a > 0.0 ? vec4(min(texel.rgb / texel.a, 1.0), texel.a) : vec4(0.0);
})";

// The order is tint and add, matrix, brightness, contrast about the middle, tone curves. Contrast
// -1 flattens every colour to 0.498; at 1 the factor 0.99999 keeps the divisor from reaching zero.
// Tone maps 0 to 0.0039 and 1 to 0.9959, which holds the lookups off the outer edges of the curve
// texture.
inline constexpr char kColorAdjustShader[] = R"(
float Tone(float value, int channel) {
    return texture(s7, vec2(value * 0.992 + 0.0039, 0.5))[channel];
}
void main() {
    vec4 texel = texture(s0, vTexCoord) * vColor + pc[0];
    vec3 rgb = clamp(texel.r * pc[4].rgb + texel.g * pc[5].rgb + texel.b * pc[6].rgb + pc[7].rgb, 0.0, 1.0);

    float brightness = pc[2].x;
    float contrast = pc[2].y;
    rgb = clamp(rgb + brightness * 0.3921, 0.0, 1.0) - 0.502;
    rgb = contrast < 0.0 ? rgb * (1.0 + contrast) : rgb / (1.0 - contrast * 0.99999);
    vec4 color = clamp(vec4(rgb + 0.498, texel.a), 0.0, 1.0);

    oColor = vec4(Tone(color.r, 0), Tone(color.g, 1), Tone(color.b, 2), Tone(color.a, 3));
})";

// The tint comes after the weighing, so it can colour the gray. Pure red gives 0.299 before it.
inline constexpr char kGrayShader[] = R"(
void main() {
    vec4 texel = texture(s0, vTexCoord);
    oColor = vec4(vec3(dot(texel.rgb, vec3(0.299, 0.587, 0.114))), texel.a) * vColor + pc[0];
})";

// The fixed cb and cr add about 0.140, -0.003 and -0.354 to the luma, so a luma of 0.5 becomes
// about (0.640, 0.497, 0.146).
inline constexpr char kSepiaShader[] = R"(
void main() {
    const float cb = -0.2;
    const float cr = 0.1;
    vec4 texel = texture(s0, vTexCoord);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    oColor = vec4(luma + vec3(1.402 * cr, -0.34414 * cb - 0.71414 * cr, 1.772 * cb), texel.a) * vColor + pc[0];
})";

// Shifts each row sideways by a sine, then wraps u into the left half of the texture. With an
// amplitude of 0.2, a u of -0.1 gains trunc(1.2) = 1 to make 0.9, then loses 0.5 to end at 0.4.
inline constexpr char kRasterScrollShader[] = R"(
void main() {
    float g_period = pc[8].x;
    float g_amplitude = pc[8].y;
    float g_offset = pc[8].z;
    float u = vTexCoord.x + sin((vTexCoord.y + g_offset) * g_period) * g_amplitude;
    if (u < 0.0)
        u += trunc(1.0 + g_amplitude);
    if (u > 0.5)
        u -= 0.5 * trunc(u / 0.5);
    oColor = texture(s0, vec2(u, vTexCoord.y)) * vColor + pc[0];
})";

// Only alpha is blurred, as the mean of nine taps: one opaque texel among clear ones gives 1/9.
// Colour comes from the centre tap, and the alphas of vColor and pc[0] do not reach the output.
inline constexpr char kAlphaBlurShader[] = R"(
void main() {
    float alpha = 0.0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            alpha += texture(s0, vTexCoord + vec2(i, j) * pc[1].xy).a;
    oColor = vec4((texture(s0, vTexCoord) * vColor + pc[0]).rgb, alpha / 9.0);
})";

/// Turns the hue, and raises saturation and lightness toward 1 or scales them toward 0.
inline constexpr char kHsvShader[] = R"(
float Shift(float value, float amount) {
    return amount > 0.0 ? mix(value, 1.0, pow(min(amount, 1.0), 2.2)) : value * max(1.0 + amount, 0.0);
}
void main() {
    vec4 texel = texture(s0, vTexCoord);
    float high = max(texel.r, max(texel.g, texel.b));
    float low = min(texel.r, min(texel.g, texel.b));
    float chroma = high - low;
    float lightness = (high + low) / 2.0;
    float sextant = 0.0;
    float saturation = 0.0;
    if (chroma > 0.0001) {
        if (high == texel.r)
            sextant = (texel.g - texel.b) / chroma;
        else if (high == texel.g)
            sextant = (texel.b - texel.r) / chroma + 2.0;
        else
            sextant = (texel.r - texel.g) / chroma + 4.0;
        saturation = Shift(chroma / (1.0 - abs(2.0 * lightness - 1.0)), pc[1].y);
    }
    lightness = Shift(lightness, pc[1].z);

    vec3 pure = clamp(abs(mod(sextant + pc[1].x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    vec3 rgb = lightness + (pure - 0.5) * saturation * (1.0 - abs(2.0 * lightness - 1.0));
    oColor = vec4(rgb, texel.a) * vColor + pc[0];
})";

}  // namespace QZ2D

/*
 * Converts float colours to bytes and packed integers, and hues to float colours.
 */
#include "io/led/color.h"

#include <cmath>

#include "platform/math/numbers.h"

namespace IOUtility {

qzio::Rgb Led::ToRgb(const Color& color) {
    return {ToByte(color.red), ToByte(color.green), ToByte(color.blue)};
}

Led::Color HsvToRgb(float hue, float saturation, float value, float alpha) {
    constexpr int kSectors = 6;
    // Rounding down keeps the fraction in 0..1 for negative hues too: -0.25 gives sector -2 and
    // fraction 0.5, and -2 wraps to 4.
    const float sector = std::floor(hue * kSectors);
    const float along = hue * kSectors - sector;
    const float low = value * (1 - saturation);
    const float falling = value * (1 - saturation * along);
    const float rising = value * (1 - saturation * (1 - along));
    switch (WrapIndex(static_cast<int>(sector), kSectors)) {
        case 0: return {value, rising, low, alpha};
        case 1: return {falling, value, low, alpha};
        case 2: return {low, value, rising, alpha};
        case 3: return {low, falling, value, alpha};
        case 4: return {rising, low, value, alpha};
        default: return {value, low, falling, alpha};
    }
}

std::uint32_t PackColor(const Led::Color& color) {
    const qzio::Rgb rgb = Led::ToRgb(color);
    // Alpha is widened to unsigned before the shift, since a byte promoted to int would reach the
    // sign bit. Opaque cyan packs to 0xFF00FFFF.
    return std::uint32_t{Led::ToByte(color.alpha)} << 24 | rgb.red << 16 | rgb.green << 8 | rgb.blue;
}

}  // namespace IOUtility

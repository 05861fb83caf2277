#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "qzio/records.h"

namespace IOUtility {
namespace Led {

/// Each component is meant to lie in 0..1, though sums may pass that until they are sent.
struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;

    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        const auto scale = [](int byte) { return std::clamp(static_cast<float>(byte) * (1.0F / 255), 0.0F, 1.0F); };
        return {scale(red), scale(green), scale(blue), scale(alpha)};
    }

    constexpr Color WithAlpha(float value) const { return {red, green, blue, value}; }
    /// Opaque, at a fraction of the brightness.
    constexpr Color Dimmed(float factor) const { return (*this * factor).WithAlpha(1); }

    constexpr Color operator+(const Color& c) const {
        return {red + c.red, green + c.green, blue + c.blue, alpha + c.alpha};
    }
    constexpr Color operator-(const Color& c) const { return *this + c * -1.0F; }
    constexpr Color operator*(const Color& c) const {
        return {red * c.red, green * c.green, blue * c.blue, alpha * c.alpha};
    }
    constexpr Color operator*(float factor) const { return *this * Color{factor, factor, factor, factor}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color kClear = {0, 0, 0, 0};
inline constexpr Color kBlack = {0, 0, 0, 1};
inline constexpr Color kWhite = {1, 1, 1, 1};
inline constexpr Color kCyan = {0, 1, 1, 1};

constexpr Color Mix(const Color& from, const Color& to, float fraction) {
    return from + (to - from) * fraction;
}

/// Clamped and rounded to the nearest byte. Inline: every LED takes it three times a frame.
inline std::uint8_t ToByte(float component) {
    return component > 0 ? static_cast<std::uint8_t>(std::lrint(std::min(component, 1.0F) * 255)) : 0;
}
qzio::Rgb ToRgb(const Color& color);

}  // namespace Led

/// The hue is in whole turns and may be any number.
Led::Color HsvToRgb(float hue, float saturation, float value, float alpha);

/// 0xAARRGGBB.
std::uint32_t PackColor(const Led::Color& color);

}  // namespace IOUtility

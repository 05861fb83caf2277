#pragma once

// What the three kinds of markup share in reading their values. Texts come from players and the service, so every
// number saturates.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace qz2d {

inline constexpr int kLargestTagNumber = 1'000'000;
/// Small enough for the sum of any two.
inline constexpr int kFarthestPixel = 1 << 29;

constexpr bool IsDigit(char letter) {
    return letter >= '0' && letter <= '9';
}

constexpr int AppendDigit(int number, char digit) {
    return std::min(number * 10 + (digit - '0'), kLargestTagNumber);
}

/// -1 for any other letter.
constexpr int HexDigit(char letter) {
    const char lower = static_cast<char>(letter | 0x20);
    return IsDigit(letter) ? letter - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

struct HexNumber {
    std::uint32_t value = 0;
    int digits = 0;
};

/// Takes hexadecimal digits off the text; the last eight count.
constexpr HexNumber TakeHex(std::string_view& text) {
    HexNumber number;
    for (; !text.empty() && HexDigit(text[0]) >= 0; text.remove_prefix(1), ++number.digits)
        number.value = number.value << 4 | static_cast<std::uint32_t>(HexDigit(text[0]));
    return number;
}

/// Three digits are RGB and four ARGB, each doubled. Otherwise it is opaque unless it has more than six.
constexpr std::uint32_t ToColor(HexNumber number) {
    constexpr std::uint32_t kOpaque = 0xFF000000;
    if (number.digits != 3 && number.digits != 4)
        return number.digits <= 6 ? number.value | kOpaque : number.value;
    std::uint32_t color = number.digits == 3 ? kOpaque : 0;
    for (int i = 0; i < number.digits; ++i)
        color |= (number.value >> 4 * i & 0xF) * 0x11 << 8 * i;
    return color;
}

/// Truncates toward zero; what is no number gives 0.
constexpr int ToPixel(float value) {
    constexpr auto kLimit = static_cast<float>(kFarthestPixel);
    return value == value ? static_cast<int>(std::clamp(value, -kLimit, kLimit)) : 0;
}

}  // namespace qz2d

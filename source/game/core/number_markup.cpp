/*
 * Counts the digits of a value and builds a format string in which dim zeros fill the places left
 * free.
 */
#include "game/core/number_markup.h"

namespace Game {

std::uint32_t CountDecimalDigits(std::int32_t value) {
    constexpr std::int32_t kBase = 10;
    if (value < 0)
        return 0;
    std::uint32_t digits = 1;
    for (; value >= kBase; value /= kBase)
        ++digits;
    return digits;
}

std::string MakeZeroPaddedNumberMarkup(std::string_view leading, std::uint32_t digits, std::string_view dimTag,
                                       std::string_view brightTag) {
    constexpr std::uint32_t kPlaces = 5;

    std::string markup = "[f:11]";
    markup.append(leading).append(dimTag);
    if (digits < kPlaces)
        markup.append(kPlaces - digits, '0');
    // Three digits give two dim zeros and then "%03d"; no digits give five zeros and no
    // conversion.
    if (digits != 0)
        markup.append(brightTag).append("%0").append(std::to_string(digits)).append("d");
    return markup;
}

}  // namespace Game

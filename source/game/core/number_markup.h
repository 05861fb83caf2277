#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Game {

/// 1 for 0, and 0 for a negative value, whose markup then shows only zeros.
std::uint32_t CountDecimalDigits(std::int32_t value);

/// A printf format of decorated text that shows a value of `digits` digits on five places, the leading zeros dim.
std::string MakeZeroPaddedNumberMarkup(std::string_view leading, std::uint32_t digits, std::string_view dimTag,
                                       std::string_view brightTag);

}  // namespace Game

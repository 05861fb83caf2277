#pragma once

// Byte-wise helpers for ASCII separators and numbers. See characters.h for work on two-byte characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The pieces between the delimiters, empty ones included: there is always at least one.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter);

namespace platform {

/// The runs of bytes that are none of `separators`, as views into the text. No piece is empty.
std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators);

}  // namespace platform

/// The words between ASCII white space. The full-width space separates nothing.
std::vector<std::string> SplitSearchWords(std::string_view text);

namespace platform {

/// The text without ASCII white space at either end.
std::string_view Trim(std::string_view text);

/// The number when the text is exactly one decimal 32-bit number, with optional leading white space and sign.
std::optional<std::int32_t> ParseInt(std::string_view text);

}  // namespace platform

/// The 1-based position of the first occurrence of the pattern; 0 when there is none.
std::size_t TextPosition(std::string_view text, std::string_view pattern);

/// The positions at which the texts differ, plus the difference of their lengths.
std::size_t TextDistance(std::string_view a, std::string_view b);

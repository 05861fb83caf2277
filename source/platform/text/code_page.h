#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// The encodings that the game meets, by their Windows numbers.
enum class CodePage { ShiftJis = 932, SimplifiedChinese = 936, Korean = 949, TraditionalChinese = 950, Utf8 = 65001 };

}  // namespace platform

/// A character that the target cannot hold, or a broken one, becomes "?".
std::string ConvertCodePage(std::string_view text, platform::CodePage from, platform::CodePage to);

/// Converts into a fixed field, which always ends up terminated. Returns the bytes written with the terminator, or
/// 0 when the text does not fit; the field then holds the characters that do.
std::size_t ConvertCodePage(std::span<char> destination, platform::CodePage to, std::string_view text,
                            platform::CodePage from);

namespace platform {

inline std::string SjisToUtf8(std::string_view text) {
    return ConvertCodePage(text, CodePage::ShiftJis, CodePage::Utf8);
}

inline std::string Utf8ToSjis(std::string_view text) {
    return ConvertCodePage(text, CodePage::Utf8, CodePage::ShiftJis);
}

}  // namespace platform

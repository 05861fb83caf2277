#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between UTF-8 and the double-byte code pages that the game keeps its texts in. Thread-safe.

namespace zel {

enum class CodePage { Japanese = 932, SimplifiedChinese = 936, Korean = 949, TraditionalChinese = 950 };

/// Nothing when the text is malformed or has a character that the other side lacks.
std::optional<std::string> TryToUtf8(std::string_view text, CodePage page = CodePage::Japanese);
std::optional<std::string> TryFromUtf8(std::string_view utf8, CodePage page = CodePage::Japanese);

/// The same with "?" for each such character.
std::string ToUtf8(std::string_view text, CodePage page = CodePage::Japanese);
std::string FromUtf8(std::string_view utf8, CodePage page = CodePage::Japanese);

/// The Unicode character of one byte, or of lead byte * 256 + trail byte; 0 when there is none.
char32_t ToCodePoint(unsigned code, CodePage page = CodePage::Japanese);

bool IsValidUtf8(std::string_view text);

}  // namespace zel

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/code_page.h"

namespace platform {

/// Makes a text draw as itself inside decorated text. Use it on whatever a player, a peer or the service wrote.
std::string EscapeMarkup(std::string_view text, CodePage codePage = CodePage::ShiftJis);

}  // namespace platform

/// Removes every bracketed tag from a Shift-JIS text, then cuts it to the whole characters that fit `maxBytes`.
std::string StripTags(std::string_view text, std::size_t maxBytes = 127);

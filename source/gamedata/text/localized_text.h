#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "gamedata/text/text_ids.h"

// The texts that exist in several languages, from "/data/others/localized_text.xml". Any thread may ask.

enum class TextLanguage : std::int32_t {
    Japanese = 0,
    English = 1,
    Korean = 2,
    SimplifiedChinese = 3,
    TraditionalChinese = 4,
};

/// The language of the cabinet's region.
TextLanguage CurrentTextLanguage();

/// Reads the table on the background worker, which also converts every text into its code page and so opens the
/// converters, so that the first screen that shows one does not. At start-up, once the data tree is mounted.
void ReadLocalizedTextsAhead();

/// Decorated text, ready to draw: the language's font tag, then the text in its code page. It is the Japanese text
/// where the language has none, and empty for an unknown id. Never null, and valid until the program ends.
const char* GetLocalizedText(gamedata::TextId id, TextLanguage language = CurrentTextLanguage());

/// A text of the data tree (UTF-8) ready to draw in that language: the language's font tag, then the text in its code
/// page.
std::string DecorateText(std::string_view utf8, TextLanguage language);

namespace gamedata {

/// What a text's "%d" or "%s" takes.
using TextArgument = std::variant<int, std::string_view>;

/// The text in the current language with its directives filled in. Arguments that do not suit them cost a warning.
std::string FormatLocalizedText(TextId id, std::initializer_list<TextArgument> arguments);

}  // namespace gamedata

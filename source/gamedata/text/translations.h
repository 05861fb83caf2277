#pragma once

#include <string_view>

namespace gamedata {

// The game's own Japanese texts in the other regions' languages, from "/data/others/translations.xml". Any thread may
// ask.

/// The text as the cabinet's region reads it: the translation of a Japanese text (code page 932) where the region is
/// not Japan and the table has one (in Korea the Korean, behind its font's tag, where the table has that, else the
/// English), else the text itself. A translation is valid until the program ends.
std::string_view TranslateText(std::string_view japanese);

}  // namespace gamedata

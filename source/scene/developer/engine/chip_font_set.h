#pragma once

#include <memory>

class FontSet;

namespace developer {

/// A chip font set of the pages' own: glyphs for a whole code page on a 1024 x 1024 texture, slot 0 in the bold face
/// of fixed pitch, with the game's picture glyphs as extra chips.
std::unique_ptr<FontSet> CreatePageChipFontSet();

}  // namespace developer

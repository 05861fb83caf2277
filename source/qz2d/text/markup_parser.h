#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "qz2d/text/text_types.h"

/// A glyph's black box and advance, and the cell height and ascent of its font, in pixels.
struct CHARMETRICS {
    int blackBoxX = 0, blackBoxY = 0;
    int originX = 0, originY = 0;
    int cellIncX = 0;
    int height = 0, ascent = 0;
};

/// Lays out decorated text; docs/text.md lists the tags. It keeps no state and allocates nothing.
namespace FontRenderScriptParser {

/// Top, bottom, upper middle and lower middle, as ARGB. A middle one that is 0 is not given.
using Colors = std::array<std::uint32_t, 4>;

/// One glyph to draw.
struct Character {
    int font;
    int size;
    int weight;
    bool stroked;
    std::uint32_t code;
    float x, y;  ///< The top left of its cell.
    float scaleX, scaleY;
    float rotation;  ///< Degrees.
    Colors colors;
};

/// What the layout needs to know of the fonts.
class IFonts {
public:
    virtual qz2d::Charset GetCharset(int font) const = 0;
    /// All zero for a glyph that cannot be measured.
    virtual CHARMETRICS GetCharMetrics(int font, int size, bool stroked, std::uint32_t code) = 0;

protected:
    ~IFonts() = default;
};

/// Writes the shadows, then the outlines, then the text itself, as far as they fit, and gives their number.
int Parse(std::string_view text, IFonts& fonts, std::span<Character> out, qz2d::TextBounds* bounds = nullptr);

/// The bounds that Parse gives when all records fit.
qz2d::TextBounds Measure(std::string_view text, IFonts& fonts);

}  // namespace FontRenderScriptParser

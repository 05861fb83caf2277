#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/gfx/vertex.h"
#include "qz2d/text/markup_parser.h"

namespace qz2d {

class GlyphCache;

/// The triangle strips of a text's glyphs in the text's own space, before the text is scaled, turned and placed.
/// They hold while the glyph cache keeps the metrics version that they were made under: until then no chip changes.
struct GlyphStrips {
    std::uint32_t metricsVersion = 0;
    std::vector<gfx::TexturedVertex> vertices;
};

/// A glyph's strip: its four edges of two vertices, with the first and the last doubled.
inline constexpr std::size_t kStripVerticesPerGlyph = 10;

/// Appends the strips of the records' glyphs, which join into one strip. A record whose glyph has no chip adds
/// nothing, and is warned of. The glyphs' texture must exist.
void AppendGlyphStrips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs,
                       std::vector<gfx::TexturedVertex>& out);

/// Warns of the records whose glyphs have no chip, as AppendGlyphStrips does, for records that are not drawn.
void WarnOfGlyphsWithoutChips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs);

/// Makes the strips anew in the room that they have. False where the glyphs' texture does not exist.
bool FillGlyphStrips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs,
                     GlyphStrips& strips);

}  // namespace qz2d

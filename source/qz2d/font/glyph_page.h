#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/gfx/image.h"
#include "host/gfx/types.h"
#include "qz2d/font/font.h"

namespace QZ2D::FONT {

struct Glyph {
    gfx::Rect cell;  ///< In the page; empty for a glyph without pixels.
    int originX = 0;
    int originY = 0;  ///< From the top of the line.
    int advance = 0;
    int lineHeight = 0;
};

/// The one texture of all numbered fonts, and the record of each glyph in it.
class GlyphPage {
public:
    static constexpr int kSize = 2048;

    GlyphPage();

    /// Null when it could not be made.
    const gfx::TexturePtr& GetTexture() const { return m_texture; }

    const Glyph* FindGlyph(int font, std::uint16_t code) const;
    Result LoadGlyphs(int font, const FontSpec& spec, std::string_view characters);
    Result RegisterPictureGlyph(int font, std::uint16_t code, std::span<const std::uint8_t> alpha, int width,
                                int height, const ColorF& color);
    void RemoveFont(int font);

private:
    /// A row of cells of one font, which is free again when that font goes.
    struct Shelf {
        int top, height;
        int used = 0;
        int font = 0;
    };

    Result AddGlyph(int font, std::uint16_t code, Glyph glyph, const gfx::Image& picture);
    std::optional<gfx::Rect> AllocateCell(int font, int width, int height);

    gfx::TexturePtr m_texture;
    std::unordered_map<std::uint32_t, Glyph> m_glyphs;
    std::vector<Shelf> m_shelves;  ///< From the top down.
};

}  // namespace QZ2D::FONT

#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/gfx/image.h"
#include "host/gfx/types.h"
#include "host/zel/thread.h"
#include "qz2d/font/font.h"

namespace glyph {
class Font;
}

namespace QZ2D::FONT {

struct Glyph {
    gfx::Rect cell;  ///< In the page; empty for a glyph without pixels.
    int originX = 0;
    int originY = 0;  ///< From the top of the line.
    int advance = 0;
    int lineHeight = 0;
};

/// A glyph as its font's settings paint it, before it has a cell in the page.
struct PaintedGlyph {
    Glyph glyph;
    /// Empty for a glyph without pixels.
    gfx::Image picture;
};

/// Measures, rasterises and paints one character in the face and settings given; any thread.
PaintedGlyph PaintGlyph(glyph::Font& face, const FontSpec& spec, std::uint16_t code);

/// Glyphs painted ahead, on any thread, for fonts that are made later: a font of the same settings takes them as they
/// are, the same as it would paint them. Kept for good: only what is prepared is kept.
class PreparedGlyphs {
public:
    void Prepare(const FontSpec& spec, std::string_view characters);
    /// Null when that glyph was not prepared; the glyph stays where it is.
    const PaintedGlyph* Find(const FontSpec& spec, std::uint16_t code) const;

private:
    /// All of a glyph's settings but its face.
    struct Settings {
        int size, thickening, outline;
        gfx::Color fill, outlineColor;
        qz2d::Charset charset;
        std::uint16_t code;

        auto operator<=>(const Settings&) const = default;
    };
    struct Key {
        std::string face;
        Settings settings;
    };
    /// A key as it is looked for, without a copy of the face's name.
    struct KeyView {
        std::string_view face;
        Settings settings;
    };
    /// By settings, then face, whether the face is held or only viewed: glyphs of one font differ in their codes,
    /// so that the names are compared only where the rest is the same.
    struct KeyLess {
        using is_transparent = void;
        template <class Left, class Right>
        bool operator()(const Left& left, const Right& right) const {
            const auto settings = left.settings <=> right.settings;
            return settings != 0 ? settings < 0 : std::string_view(left.face) < std::string_view(right.face);
        }
    };
    static KeyView KeyOf(const FontSpec& spec, std::uint16_t code);

    mutable zel::Mutex m_lock;
    std::map<Key, PaintedGlyph, KeyLess> m_glyphs;
};

PreparedGlyphs& GetPreparedGlyphs();

/// The one texture of all numbered fonts, and the record of each glyph in it.
class GlyphPage {
public:
    static constexpr int kSize = 2048;

    GlyphPage();

    /// Null when it could not be made. Writes the pictures of the glyphs added since, which wait until the page is
    /// drawn, so that the glyphs of a font made and removed again in between are never written.
    const gfx::TexturePtr& GetTexture();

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

    /// A glyph's cell and the picture that goes there: a prepared glyph's, which is kept for good, or else its own.
    struct WaitingPicture {
        gfx::Rect cell;
        int font;
        const gfx::Image* prepared;
        gfx::Image own;
    };

    /// `prepared`, kept for good, or else `own`.
    Result AddGlyph(int font, std::uint16_t code, Glyph glyph, const gfx::Image* prepared, gfx::Image&& own = {});
    std::optional<gfx::Rect> AllocateCell(int font, int width, int height);

    gfx::TexturePtr m_texture;
    std::vector<WaitingPicture> m_waiting;
    std::unordered_map<std::uint32_t, Glyph> m_glyphs;
    /// The codes of each font's glyphs, so that a font goes without a look at the others'.
    std::array<std::vector<std::uint16_t>, kFontCount> m_codes;
    std::vector<Shelf> m_shelves;  ///< From the top down.
};

}  // namespace QZ2D::FONT

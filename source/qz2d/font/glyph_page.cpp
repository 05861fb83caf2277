/*
 * Paints glyphs and packs them into one texture that the fonts share. A glyph is rasterised, given
 * its rim and colours, and assigned a cell on a shelf; its picture then waits until GetTexture
 * writes it, so loading does not touch the texture. PreparedGlyphs lets other threads paint ahead:
 * LoadGlyphs looks there first and paints only what it does not find. Shelves belong to one font
 * each, so that RemoveFont can free whole shelves for later glyphs.
 */
#include "qz2d/font/glyph_page.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "host/gfx/texture.h"
#include "host/glyph/font.h"
#include "platform/math/numbers.h"
#include "qz2d/immortal.h"
#include "qz2d/log.h"
#include "qz2d/text/charset.h"

namespace QZ2D::FONT {
namespace {

// Counts the glyphs of all fonts together, blank ones included.
constexpr std::size_t kGlyphCapacity = 11999;
// The empty column to the right of a cell and the empty row below it, which keep neighbouring
// glyphs apart on the page.
constexpr int kGap = 1;
constexpr int kOpaque = 255;
constexpr gfx::Color kRgbMask = 0xFFFFFF;

// The font is in the upper half and the code in the lower: font 3 with code 0x41 gives 0x00030041.
std::uint32_t KeyOf(int font, std::uint16_t code) {
    return static_cast<std::uint32_t>(font) << 16 | code;
}

int Channel(gfx::Color color, int shift) {
    return static_cast<int>(color >> shift & 0xFF);
}

int AlphaOf(gfx::Color color) {
    return Channel(color, 24);
}

gfx::Color WithAlpha(gfx::Color color, int alpha) {
    return static_cast<gfx::Color>(alpha) << 24 | (color & kRgbMask);
}

// Multiplies before dividing, as the integer quotient would otherwise be 0. The divisor is one
// more than the top level, so even full coverage stays just below the colour's own alpha.
int LevelAlpha(int level, gfx::Color color) {
    return level * AlphaOf(color) / (glyph::kFullCoverage + 1);
}

/// Every texel takes the largest alpha of its eight neighbours.
gfx::Image Grow(const gfx::Image& cell, gfx::Color color) {
    // Written to a second image, since texels grown in place would feed their neighbours and
    // spread further than one texel per pass.
    gfx::Image grown(cell.width, cell.height);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            int largest = 0;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, cell.height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, cell.width - 1); ++nx)
                    if (nx != x || ny != y)
                        largest = std::max(largest, AlphaOf(cell.At(nx, ny)));
            // An opaque colour keeps the neighbour's alpha: 255 * 200 / 255 is 200. A translucent
            // one lowers it on each pass: 128 * 100 / 255 gives 50.
            grown.At(x, y) = WithAlpha(color, AlphaOf(color) * largest / kOpaque);
        }
    }
    return grown;
}

// Mixes the colour channels by alpha and adds the alphas up to 255. With alpha 128, a channel of
// 255 over 0 gives 128, and an alpha of 200 below becomes 255 instead of 328.
gfx::Color Composite(gfx::Color below, gfx::Color color, int alpha) {
    gfx::Color mixed = 0;
    for (const int shift : {0, 8, 16})
        mixed |= (Channel(below, shift) * (kOpaque - alpha) + Channel(color, shift) * alpha) / kOpaque << shift;
    return WithAlpha(mixed, std::min(AlphaOf(below) + alpha, kOpaque));
}

// An empty image stands for a blank glyph such as a space, and AddGlyph then reserves no cell for
// it.
gfx::Image PaintCell(const glyph::Coverage& coverage, const FontSpec& spec, int margin) {
    if (coverage.levels.empty())
        return {};
    const gfx::Color fill = ToARGB(spec.fillColor);
    // The wider of the two effects decides the rim's colour: thickening 2 with outline 1 grows in
    // the fill colour, thickening 1 with outline 1 in the outline colour.
    const gfx::Color base = spec.thickening > spec.outline ? fill : ToARGB(spec.outlineColor);
    // Starts transparent but with the base's colour channels, so that blending at the glyph's edge
    // does not pull in another colour.
    gfx::Image cell(coverage.width + 2 * margin, coverage.height + 2 * margin, base & kRgbMask);
    const auto paint = [&](auto texelFor) {
        for (int y = 0; y < coverage.height; ++y) {
            for (int x = 0; x < coverage.width; ++x) {
                gfx::Color& texel = cell.At(margin + x, margin + y);
                texel = texelFor(texel, coverage.levels[static_cast<std::size_t>(y) * coverage.width + x]);
            }
        }
    };
    paint([&](gfx::Color, int level) { return WithAlpha(base, LevelAlpha(level, base)); });
    // Each pass spreads the shape by one texel, so it reaches the cell's border after exactly as
    // many passes as the margin is wide.
    for (int i = 0; i < margin; ++i)
        cell = Grow(cell, base);
    // Laid over the grown shape last, which leaves the outline colour visible only around the
    // glyph.
    if (spec.outline > 0)
        paint([&](gfx::Color below, int level) { return Composite(below, fill, LevelAlpha(level, fill)); });
    return cell;
}

}  // namespace

PaintedGlyph PaintGlyph(glyph::Font& face, const FontSpec& spec, std::uint16_t code) {
    const glyph::Metrics metrics = face.Measure(code).value_or(glyph::Metrics{});
    const glyph::Coverage coverage = face.Rasterize(code);
    // A blank glyph gets no margin, so a space keeps its plain advance. With an outline of 1, a
    // visible glyph of advance 10 gets 12, one texel for each side.
    const int margin = coverage.levels.empty() ? 0 : std::max({spec.thickening, spec.outline, 0});
    return {.glyph = {.cell = {},
                      .originX = metrics.originX,
                      .originY = face.Ascent() - metrics.originY,
                      .advance = metrics.advance + 2 * margin,
                      .lineHeight = face.Height() + 2 * margin},
            .picture = PaintCell(coverage, spec, margin)};
}

// Views the face name instead of copying it, so a key must not outlive the spec's string. Prepare
// makes an owning key for what it stores.
PreparedGlyphs::KeyView PreparedGlyphs::KeyOf(const FontSpec& spec, std::uint16_t code) {
    return {spec.face,
            {spec.size, spec.thickening, spec.outline, ToARGB(spec.fillColor), ToARGB(spec.outlineColor), spec.charset,
             code}};
}

void PreparedGlyphs::Prepare(const FontSpec& spec, std::string_view characters) {
    const auto face = qz2d::OpenFont(spec.face, spec.size, spec.charset, true);
    if (!face)
        return;
    while (const auto code = qz2d::TakeCode(characters)) {
        if (Find(spec, *code))
            continue;
        // Painted outside the lock, so other threads wait only for the insertion. Two threads may
        // paint the same glyph; try_emplace then keeps the first and drops the second.
        PaintedGlyph painted = PaintGlyph(*face, spec, *code);
        const std::scoped_lock lock(m_lock);
        const KeyView key = KeyOf(spec, *code);
        m_glyphs.try_emplace(Key{std::string(key.face), key.settings}, std::move(painted));
    }
}

// The pointer is used after the lock is released, and waiting pictures keep pointing into the
// entry. An entry must therefore not be erased, replaced or moved.
const PaintedGlyph* PreparedGlyphs::Find(const FontSpec& spec, std::uint16_t code) const {
    const std::scoped_lock lock(m_lock);
    const auto found = m_glyphs.find(KeyOf(spec, code));
    return found != m_glyphs.end() ? &found->second : nullptr;
}

PreparedGlyphs& GetPreparedGlyphs() {
    // A worker may still be preparing as the program ends.
    static auto& prepared = MakeImmortal<PreparedGlyphs>();
    return prepared;
}

// The texture can be null; Create checks for that before it uses the page.
GlyphPage::GlyphPage() : m_texture(gfx::Texture::Create({.width = kSize, .height = kSize, .filledOverTime = true})) {}

const gfx::TexturePtr& GlyphPage::GetTexture() {
    // The exchange empties the list as it is read, so each picture is written once.
    for (const WaitingPicture& waiting : std::exchange(m_waiting, {})) {
        const gfx::Image& picture = waiting.prepared ? *waiting.prepared : waiting.own;
        const gfx::Rect& cell = waiting.cell;
        // The gap is written too: a removed font may have left its texels there. The rows are packed as the
        // texture keeps them, so that it takes them as they are.
        const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) + kGap) * sizeof(gfx::Color);
        const std::size_t pictureRowBytes = static_cast<std::size_t>(picture.width) * sizeof(gfx::Color);
        // Zero-filled, which is what clears the gap. With four-byte colours, a picture of 10 by 12
        // has rows of 44 bytes and a buffer of 44 * 13 = 572.
        std::vector<std::uint8_t> padded(rowBytes * (static_cast<std::size_t>(picture.height) + kGap));
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(&padded[y * rowBytes], &picture.pixels[static_cast<std::size_t>(y) * picture.width],
                        pictureRowBytes);
        m_texture->Write({cell.left, cell.top, cell.right + kGap, cell.bottom + kGap}, std::move(padded));
    }
    return m_texture;
}

const Glyph* GlyphPage::FindGlyph(int font, std::uint16_t code) const {
    const auto found = m_glyphs.find(KeyOf(font, code));
    // The range is checked because the key keeps only 16 bits of the font: 65539 would otherwise
    // find the glyphs of font 3.
    return found != m_glyphs.end() && font >= 0 && font < kFontCount ? &found->second : nullptr;
}

std::optional<gfx::Rect> GlyphPage::AllocateCell(int font, int width, int height) {
    // Glyphs of about one height share a shelf.
    constexpr int kShelfStep = 4;
    // Rounds the height with its gap up to a multiple of 4: 22 gives 24, and 24 gives 28.
    const int shelfHeight = (height + kGap + kShelfStep - 1) / kShelfStep * kShelfStep;
    auto shelf = std::ranges::find_if(m_shelves, [&](const Shelf& row) {
        // An empty shelf suits when it is tall enough. One in use must have the same font and
        // exactly this height, as mixed fonts would keep RemoveFont from freeing it.
        const bool suits = row.used == 0 ? row.height >= shelfHeight : row.font == font && row.height == shelfHeight;
        return suits && row.used + width + kGap < kSize;
    });
    if (shelf == m_shelves.end()) {
        // A new shelf starts where the last one ends, so the list must stay sorted from top to
        // bottom without holes.
        const int top = m_shelves.empty() ? 0 : m_shelves.back().top + m_shelves.back().height;
        if (width + kGap >= kSize || top + shelfHeight > kSize)
            return std::nullopt;
        shelf = m_shelves.insert(shelf, {top, shelfHeight});
    } else if (shelf->height > shelfHeight) {
        // Splits a taller empty shelf so that the remainder stays usable: 40 with 24 needed
        // becomes 24 and an empty 16 below it. The insertion may move the elements, so the
        // iterator is taken anew and stepped back to the upper part.
        const Shelf rest{shelf->top + shelfHeight, shelf->height - shelfHeight};
        shelf->height = shelfHeight;
        shelf = m_shelves.insert(shelf + 1, rest) - 1;
    }
    const gfx::Rect cell{shelf->used, shelf->top, shelf->used + width, shelf->top + height};
    shelf->used += width + kGap;
    shelf->font = font;
    return cell;
}

// Takes either a prepared picture, which is only pointed to, or one of its own, which is moved in.
// When the page is full, the glyph is not entered, so a lookup does not find one without a cell.
Result GlyphPage::AddGlyph(int font, std::uint16_t code, Glyph glyph, const gfx::Image* prepared, gfx::Image&& own) {
    if (m_glyphs.size() >= kGlyphCapacity) {
        LogWarning("QZ2D::FONT", "これ以上フォントを追加できません\n");
        return Result::Full;
    }
    const gfx::Image& picture = prepared ? *prepared : own;
    if (!picture.pixels.empty()) {
        const auto cell = AllocateCell(font, picture.width, picture.height);
        if (!cell)
            return Result::Full;
        glyph.cell = *cell;
        m_waiting.push_back({*cell, font, prepared, std::move(own)});
    }
    // The code is listed only when the key is new, so the list that RemoveFont goes through holds
    // no duplicates.
    if (m_glyphs.insert_or_assign(KeyOf(font, code), glyph).second && InRange(font, 0, kFontCount))
        m_codes[static_cast<std::size_t>(font)].push_back(code);
    return Result::Ok;
}

// Stops at the first glyph that does not fit; those added before it stay. The face is opened even
// if all characters are prepared, so one that cannot be opened fails regardless.
Result GlyphPage::LoadGlyphs(int font, const FontSpec& spec, std::string_view characters) {
    const auto face = qz2d::OpenFont(spec.face, spec.size, spec.charset, true);
    if (!face)
        return Result::Failed;
    const PreparedGlyphs& prepared = GetPreparedGlyphs();
    while (const auto code = qz2d::TakeCode(characters)) {
        if (FindGlyph(font, *code))
            continue;
        const PaintedGlyph* painted = prepared.Find(spec, *code);
        PaintedGlyph own;
        if (!painted)
            own = PaintGlyph(*face, spec, *code);
        const Result result = painted ? AddGlyph(font, *code, painted->glyph, &painted->picture)
                                      : AddGlyph(font, *code, own.glyph, nullptr, std::move(own.picture));
        if (result != Result::Ok)
            return result;
    }
    return Result::Ok;
}

Result GlyphPage::RegisterPictureGlyph(int font, std::uint16_t code, std::span<const std::uint8_t> alpha, int width,
                                       int height, const ColorF& color) {
    if (FindGlyph(font, code))
        return Result::AlreadyPresent;
    gfx::Image picture;
    if (!alpha.empty()) {
        // Bytes beyond width times height are ignored: a 16 by 16 picture needs at least 256.
        if (width < 1 || height < 1 || alpha.size() < static_cast<std::size_t>(width) * height)
            return Result::Failed;
        picture = gfx::Image(width, height);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = WithAlpha(ToARGB(color), alpha[i]);
    }
    return AddGlyph(font, code, {.cell = {}, .advance = width, .lineHeight = height}, nullptr, std::move(picture));
}

void GlyphPage::RemoveFont(int font) {
    // Dropped first, as their cells are about to be given to other glyphs and must not be written
    // for this font any more.
    std::erase_if(m_waiting, [font](const WaitingPicture& waiting) { return waiting.font == font; });
    if (InRange(font, 0, kFontCount)) {
        for (const std::uint16_t code : std::exchange(m_codes[static_cast<std::size_t>(font)], {}))
            m_glyphs.erase(KeyOf(font, code));
    }
    std::vector<Shelf> shelves;
    for (Shelf shelf : m_shelves) {
        if (shelf.font == font)
            shelf.used = 0;
        // Joins neighbouring empty shelves so that taller glyphs fit later. If a font held shelves
        // of 24 and 16 in a row, they become one of 40.
        if (shelf.used == 0 && !shelves.empty() && shelves.back().used == 0)
            shelves.back().height += shelf.height;
        else
            shelves.push_back(shelf);
    }
    // An empty shelf at the end is dropped, so that AllocateCell can start one of any height
    // there. One check is enough, since empty neighbours were joined above.
    if (!shelves.empty() && shelves.back().used == 0)
        shelves.pop_back();
    m_shelves = std::move(shelves);
}

}  // namespace QZ2D::FONT

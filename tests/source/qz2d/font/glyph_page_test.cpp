#include "qz2d/font/glyph_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "host/gfx/rects.h"
#include "host/gfx/texture.h"
#include "tests/support/text_stage.h"

namespace {

using QZ2D::FONT::GlyphPage;

class GlyphPages : public test::TextStage {};

// Picture glyphs of many sizes in several fonts, with fonts removed between them so that their shelves are split and
// joined again, never share a texel of the page, and lie within it, with the gap to the right of each and below it
// that its picture's write clears.
TEST_F(GlyphPages, GlyphsOfFontsAddedAndRemovedNeverOverlap) {
    constexpr int kFonts = 4;
    constexpr int kChecksApart = 8;
    constexpr int kGap = 1;
    const auto written = [](const gfx::Rect& cell) {
        return gfx::Rect{cell.left, cell.top, cell.right + kGap, cell.bottom + kGap};
    };
    std::mt19937 random(3);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    GlyphPage page;
    ASSERT_TRUE(page.GetTexture());
    std::vector<std::pair<int, std::uint16_t>> live;
    std::uint16_t nextCode = 1;
    for (int step = 0; step < 1500; ++step) {
        if (between(0, 40) == 0) {
            const int font = between(0, kFonts - 1);
            page.RemoveFont(font);
            std::erase_if(live, [&](const auto& glyph) { return glyph.first == font; });
            continue;
        }
        const int font = between(0, kFonts - 1), width = between(2, 90), height = between(2, 70);
        const std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height, 0xFF);
        if (page.RegisterPictureGlyph(font, nextCode, alpha, width, height, vem::kWhite) == QZ2D::FONT::Result::Ok)
            live.emplace_back(font, nextCode);
        if (++nextCode % kChecksApart != 0)
            continue;
        for (std::size_t i = 0; i < live.size(); ++i) {
            const QZ2D::FONT::Glyph* glyph = page.FindGlyph(live[i].first, live[i].second);
            ASSERT_NE(glyph, nullptr);
            const gfx::Rect cell = written(glyph->cell);
            ASSERT_TRUE(cell.left >= 0 && cell.top >= 0 && cell.right <= GlyphPage::kSize &&
                        cell.bottom <= GlyphPage::kSize)
                << "step " << step;
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                const gfx::Rect other = written(page.FindGlyph(live[j].first, live[j].second)->cell);
                ASSERT_TRUE(gfx::Intersection(cell, other).IsEmpty())
                    << "step " << step << ": glyphs " << live[i].second << " and " << live[j].second;
            }
        }
    }
}

// Fonts made and removed in rounds before the page is next drawn, as the font manager's page makes them, write none of
// their glyphs into its texture: the glyphs of the fonts left are written as the page is drawn, each once.
TEST_F(GlyphPages, OnlyTheGlyphsOfTheFontsLeftAreWrittenAsThePageIsDrawn) {
    GlyphPage page;
    const gfx::TexturePtr texture = page.GetTexture();
    ASSERT_TRUE(texture);
    const std::uint64_t before = texture->WriteCount();
    const std::vector<std::uint8_t> alpha(16 * 16, 0xFF);
    for (const int font : {1, 2, 1}) {
        for (std::uint16_t code = 1; code <= 10; ++code)
            ASSERT_EQ(page.RegisterPictureGlyph(font, code, alpha, 16, 16, vem::kWhite), QZ2D::FONT::Result::Ok);
        page.RemoveFont(font == 1 ? 2 : 1);
    }
    ASSERT_EQ(page.RegisterPictureGlyph(3, 'a', {}, 8, 16, vem::kWhite), QZ2D::FONT::Result::Ok);
    EXPECT_EQ(texture->WriteCount(), before);
    EXPECT_EQ(page.GetTexture(), texture);
    EXPECT_EQ(texture->WriteCount(), before + 10);
    page.GetTexture();
    EXPECT_EQ(texture->WriteCount(), before + 10);
}

// A glyph's picture lands in its cell as it is, and the gap to its right and below it is cleared of what the glyph of
// a removed font left there.
TEST_F(GlyphPages, AGlyphsPictureLandsInItsCellAndClearsTheGapThatARemovedFontLeft) {
    constexpr int kOldSide = 12, kWidth = 7, kHeight = 5;
    GlyphPage page;
    const std::vector<std::uint8_t> opaque(kOldSide * kOldSide, 0xFF);
    ASSERT_EQ(page.RegisterPictureGlyph(1, 'a', opaque, kOldSide, kOldSide, vem::kWhite), QZ2D::FONT::Result::Ok);
    page.GetTexture();
    page.RemoveFont(1);
    std::vector<std::uint8_t> alpha(kWidth * kHeight);
    for (std::size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = static_cast<std::uint8_t>(i * 37 % 251);
    ASSERT_EQ(page.RegisterPictureGlyph(2, 'b', alpha, kWidth, kHeight, vem::kWhite), QZ2D::FONT::Result::Ok);
    const QZ2D::FONT::Glyph* glyph = page.FindGlyph(2, 'b');
    ASSERT_NE(glyph, nullptr);
    const gfx::Rect cell = glyph->cell;
    ASSERT_EQ(cell, (gfx::Rect{0, 0, kWidth, kHeight})) << "in the place of the removed font's glyph";
    const gfx::Image texels = m_device->ReadBack(page.GetTexture());
    for (int y = 0; y <= kHeight; ++y) {
        for (int x = 0; x <= kWidth; ++x) {
            const bool inCell = x < kWidth && y < kHeight;
            const gfx::Color wanted = inCell ? gfx::Color{alpha[y * kWidth + x]} << 24 | 0xFFFFFF : gfx::kTransparent;
            EXPECT_EQ(texels.At(x, y), wanted) << x << ", " << y;
        }
    }
}

// Glyphs as small as most of the game's texts fill the page up to the number of glyphs that it keeps, and no further.
TEST_F(GlyphPages, SmallGlyphsFillThePageUpToTheNumberThatItKeeps) {
    constexpr int kSide = 12;
    constexpr int kKept = 11999;
    GlyphPage page;
    const std::vector<std::uint8_t> alpha(kSide * kSide, 0xFF);
    int added = 0;
    while (added <= kKept && page.RegisterPictureGlyph(added % 4, static_cast<std::uint16_t>(added / 4 + 1), alpha,
                                                       kSide, kSide, vem::kWhite) == QZ2D::FONT::Result::Ok)
        ++added;
    EXPECT_EQ(added, kKept);
}

}  // namespace

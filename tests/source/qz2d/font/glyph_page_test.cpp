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
// joined again, never share a texel of the page, and lie within it.
TEST_F(GlyphPages, GlyphsOfFontsAddedAndRemovedNeverOverlap) {
    constexpr int kFonts = 4;
    constexpr int kChecksApart = 8;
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
            const gfx::Rect& cell = glyph->cell;
            ASSERT_TRUE(cell.left >= 0 && cell.top >= 0 && cell.right <= GlyphPage::kSize &&
                        cell.bottom <= GlyphPage::kSize)
                << "step " << step;
            for (std::size_t j = i + 1; j < live.size(); ++j)
                ASSERT_TRUE(gfx::Intersection(cell, page.FindGlyph(live[j].first, live[j].second)->cell).IsEmpty())
                    << "step " << step << ": glyphs " << live[i].second << " and " << live[j].second;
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

}  // namespace

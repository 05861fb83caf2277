/*
 * Prints text through FONT and FontManager, renders a frame, and checks the rectangle of inked
 * pixels, single colours or measured widths. Most layout tests use a font of solid 10 x 10 blocks,
 * so that expected edges can be worked out by hand. Print only queues text; it appears when Frame
 * renders, so each check needs a Frame after its Print.
 */
#include "qz2d/font/font.h"

#include <thread>

#include "platform/text/sjis.h"
#include "tests/support/text_stage.h"

namespace {

using namespace QZ2D;
using FONT::Result;

class NumberedFonts : public test::TextStage {
protected:
    static constexpr int kBlocks = 9;

    /// In font 9 "#" and "<" are solid blocks of 10 x 10.
    void SetUp() override {
        TextStage::SetUp();
        for (const char code : {'#', '<'})
            FONT::RegisterPictureGlyph(kBlocks, code, std::vector<std::uint8_t>(100, 255), 10, 10);
    }

    gfx::Image Printed(std::string_view text, const FONT::TextStyle& style = {}, int font = kBlocks) {
        FONT::Print(font, 100, 50, text, 0, style);
        return Frame();
    }
};

TEST_F(NumberedFonts, LaysOutLinesAndTags) {
    const struct {
        const char* text;
        FONT::TextStyle style;
        // Left, top, right and bottom. With the pitch of 5,3 two blocks span 10 + 5 + 10 = 25, and
        // the second line starts at 50 + 10 + 3 = 63 and ends at 73. The unregistered "?" and the
        // lone lead byte 0x82 take no room, and a "<" that is doubled or never closed is drawn as
        // a glyph.
        gfx::Rect ink;
    } cases[] = {
        {"#?#\n#", {}, {100, 50, 120, 70}},
        {"####\n##", {.hAlign = Anchor::Center, .vAlign = Anchor::Center}, {80, 40, 120, 60}},
        {"##", {.hAlign = Anchor::End, .vAlign = Anchor::End}, {80, 40, 100, 50}},
        {"##", {.clip = Rect{0, 0, 105, 55}}, {100, 50, 105, 55}},
        {"#<<#<what>", {}, {100, 50, 130, 60}},
        {"#<#", {}, {100, 50, 130, 60}},
        // Sampling begins at the first texel's centre, so a doubled glyph ends one pixel early.
        {"<SCALE 1.5 2>#</scale>#", {}, {100, 50, 125, 69}},
        {"<scale 1.50009>#", {}, {100, 50, 115, 60}},
        {"<pitch 5,3>##\n#", {}, {100, 50, 125, 73}},
        {"<tt 20 30>##</tt>#", {}, {105, 50, 150, 70}},
        {"<font 10>#</font>#\x82", {}, {100, 50, 110, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ink(Printed(c.text, c.style)), c.ink) << c.text;
    // Both lines add up, as the newline doesn't restart the width: each block counts (10 + 1) * 2
    // = 22, and the unknown tag and the lone lead byte count nothing.
    EXPECT_EQ(FONT::MeasureText("#\n<x>#\x82", kBlocks, {.scaleX = 2, .spacing = {1, 0}}), 44);
}

TEST_F(NumberedFonts, ColoursAndBlends) {
    // Tag colours are in RGBA order. Alpha FF leaves the style's 0.5 in force, giving 7F, while
    // alpha 40 isn't halved again. One closing tag returns to the style's blue, not to the red of
    // the first tag.
    const gfx::Image tagged = Printed("<color FF0000FF>#<color 00FF0040>#</color>#", {.color = {0, 0, 1, 0.5f}});
    EXPECT_TRUE(test::IsNearColor(tagged.At(105, 55), 0xFF7F0000));
    EXPECT_TRUE(test::IsNearColor(tagged.At(115, 55), 0xFF004000));
    EXPECT_TRUE(test::IsNearColor(tagged.At(125, 55), 0xFF00007F));
    EXPECT_EQ(Printed("#", {.gradient = FONT::Gradient::Left, .gradientColor = {1, 0, 0, 1}}).At(100, 55), 0xFFFF0000);

    FONT::Print(kBlocks, 0, 0, "#", 0, {.color = {1, 0, 0, 1}, .blend = BlendMode::Subtract});
    // White minus red leaves cyan.
    EXPECT_EQ(Frame(gfx::kWhite).At(5, 5), 0xFF00FFFF);
}

TEST_F(NumberedFonts, AnOutlineIsOnePixelAndWidensTheAdvanceByTwo) {
    // Renders on grey, so that the outline counts as ink as well as the letter.
    const auto inkOf = [&](int font) {
        FONT::Print(font, 100, 50, "H", 0);
        return Ink(Frame(0xFF808080), 0xFF808080);
    };
    const gfx::Rect plain = inkOf(FontManager::kDefaultFont);
    EXPECT_EQ(inkOf(FontManager::kOutlinedFont), (gfx::Rect{plain.left, plain.top, plain.right + 2, plain.bottom + 2}));
    // The text has two characters but grows by 2, not 4: the space gets no outline and keeps its
    // advance.
    EXPECT_EQ(FONT::MeasureText("H ", FontManager::kOutlinedFont), FONT::MeasureText("H ", 0) + 2);
    // On the default background the outline doesn't count as ink, so just the letter's own height
    // is left.
    EXPECT_EQ(Ink(Printed("H", {}, FontManager::kOutlinedFont)).Height(), plain.Height());
}

TEST_F(NumberedFonts, DrawsOnTheMainScreenBehindTheLayersOfItsPriority) {
    Show({test::Fill({0, 0, 40, 40}, 0xFF0000FF)}, {}, 100);
    // Of the three texts, 99 shows in front of the layer of priority 100, 100 is covered by it,
    // and 201 isn't drawn at all, so the ink ends at the layer's edge, 40.
    FONT::Print(kBlocks, 0, 0, "#", 99);
    FONT::Print(kBlocks, 20, 0, "#", 100);
    FONT::Print(kBlocks, 100, 0, "#", 201);
    // This render shows no text and doesn't use up the queue, which the next Frame still draws.
    EXPECT_TRUE(Ink(Render(gfx::kBlack, 1)).IsEmpty());
    const gfx::Image image = Frame();
    EXPECT_EQ(image.At(5, 5), gfx::kWhite);
    EXPECT_EQ(image.At(25, 5), 0xFF0000FF);
    EXPECT_EQ(Ink(image).right, 40);

    // One block more than 16384, to run past the buffer.
    Printed(std::string(16385, '#'));
    EXPECT_EQ(m_log.Count("font display buffer over"), 2);
    EXPECT_EQ(qz2d::GetRenderStats().Current().textDrawCalls, 1u);
}

// A font whose glyphs another thread rasterised ahead with its settings draws as one that painted them itself; a font
// of other settings paints its own.
TEST_F(NumberedFonts, GlyphsPreparedOnAnotherThreadDrawAsTheFontWouldHavePaintedThem) {
    constexpr int kFont = 12;
    const FONT::FontSpec spec{.face = FontFace::kBold, .size = 24, .outline = 1};
    const FONT::FontSpec wider{.face = FontFace::kBold, .size = 24, .outline = 2};
    ASSERT_EQ(FONT::AddFont(kFont, spec, "Hg"), Result::Ok);
    const gfx::Image painted = Printed("Hg", {}, kFont);
    const float width = FONT::MeasureText("Hg", kFont);
    ASSERT_FALSE(Ink(painted).IsEmpty());
    // Frees the number, so that the same font can be added again below.
    ASSERT_EQ(FONT::RemoveFont(kFont), Result::Ok);

    std::thread([&] { FONT::PrepareGlyphs(spec, "Hgx"); }).join();
    ASSERT_EQ(FONT::AddFont(kFont, spec, "Hg"), Result::Ok);
    EXPECT_EQ(Printed("Hg", {}, kFont).pixels, painted.pixels);
    EXPECT_EQ(FONT::MeasureText("Hg", kFont), width);

    ASSERT_EQ(FONT::AddFont(kFont + 1, wider, "Hg"), Result::Ok);
    // Each of the two glyphs grows by one pixel on either side, hence 2 * 2.
    EXPECT_EQ(FONT::MeasureText("Hg", kFont + 1), width + 2 * 2);
    EXPECT_EQ(Ink(Printed("Hg", {}, kFont + 1)).Height(), Ink(painted).Height() + 2);
    // A wider outline's lines lie as much further apart as its glyphs grow; a descender stays below the line.
    EXPECT_EQ(Ink(Printed("H\nH", {}, kFont + 1)).Height(), Ink(Printed("H\nH", {}, kFont)).Height() + 2 + 2);
    const gfx::Rect upper = Ink(Printed("H", {}, kFont)), lower = Ink(Printed("g", {}, kFont));
    EXPECT_GT(lower.bottom, upper.bottom);
    EXPECT_GT(lower.top, upper.top);
}

TEST_F(NumberedFonts, ARemovedFontGivesItsRoomBack) {
    const std::vector<std::uint8_t> large(1100 * 1100, 255);
    EXPECT_EQ(FONT::RegisterPictureGlyph(20, 'a', large, 1100, 1100), Result::Ok);
    EXPECT_EQ(FONT::RegisterPictureGlyph(20, 'a', {}, 1, 1), Result::AlreadyPresent);
    // The first large picture leaves no room for a second, though the smaller glyphs of font 22
    // still fit.
    EXPECT_EQ(FONT::RegisterPictureGlyph(21, 'a', large, 1100, 1100), Result::Full);
    EXPECT_EQ(FONT::AddFont(22, {.face = FontFace::kBold, .size = 96}, "abc"), Result::Ok);
    EXPECT_EQ(FONT::RemoveFont(20), Result::Ok);
    EXPECT_FALSE(FONT::HasGlyph(20, 'a'));
    // The same call that was Full now succeeds, so the failed attempt left no glyph behind and the
    // removal freed enough room.
    EXPECT_EQ(FONT::RegisterPictureGlyph(21, 'a', large, 1100, 1100), Result::Ok);
    EXPECT_EQ(FONT::RemoveFont(0), Result::BadFont);
    EXPECT_EQ(FONT::AddFont(32, {}, ""), Result::BadFont);
}

TEST_F(NumberedFonts, TheManagerKeepsItsStateAndGrowsItsJapaneseFonts) {
    using namespace FontManager;
    SetAlign(15);
    // The OR is zero only if both alignments are.
    EXPECT_EQ(GetState().hAlign | GetState().vAlign, 0u);
    PrintEx(100, 50, {1, 0, 0, 1}, kBlocks, TextAlign::kRight | TextAlign::kMiddle, "#");
    // Takes no font, colour or alignment of its own but uses those of the PrintEx before it: the
    // block ends at x = 200, is centred on y = 50 and is red.
    Print(200, 50, "%s", "#");
    const gfx::Image image = Frame();
    EXPECT_EQ(Ink(image), (gfx::Rect{90, 45, 200, 55}));
    EXPECT_EQ(image.At(195, 50), 0xFFFF0000);

    // In Shift JIS the second byte of 表 is 0x5C, the backslash, so it has to be read together with
    // its lead byte.
    EXPECT_EQ(MeasureText(kDefaultFont, "表A"_sjis), 11);
    EXPECT_EQ(MeasureText(kGrowingFont, "表A"_sjis), 33);
    EXPECT_EQ(MeasureText(kSmallFont, "\xEA\x8F"), 14);

    test::TestPackage package;
    package.AddImage("dot", gfx::Image(8, 8, gfx::kWhite));
    Load(package);
    PrintEx(100, 50, vem::kWhite, kPictureFont, 0, "dot");
    // The text names a picture, which is centred on the point even with alignment 0: 100 - 4 = 96
    // and 50 - 4 = 46.
    EXPECT_EQ(Ink(Frame()), (gfx::Rect{96, 46, 104, 54}));
    // The picture font is still set from PrintEx. A name without a picture leaves ink too, far
    // wider than the dot.
    Print(100, 50, "no such picture");
    EXPECT_GT(Ink(Frame()).Width(), 150);
}

}  // namespace

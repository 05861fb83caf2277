/*
 * Checks image tags in two stages: what Parse reads out of the text, and what Draw then puts on a
 * frame. The tag tests need no stage, while the picture tests put packages or files into the
 * sandbox and measure the ink of whole frames. A package is loaded in the background, so its
 * picture appears a frame after the first Draw that asks for it.
 */
#include "qz2d/text/rich_text.h"

#include "platform/text/sjis.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/text_stage.h"

namespace {

using QZ2D::Anchor;
using QZ2D::MakeColorFromARGB;

// Text on both sides of the tag must not disturb it. When no element is found, at(0) throws and
// the test fails.
RichText::Element Tag(const std::string& parameters) {
    return RichText::Parse("text [ img : a:b " + parameters + "] more").at(0);
}

TEST(RichTextTags, ReadsParameters) {
    const auto all = Tag("-70 , 70 what 1.50x2.00 p:7 a:rb r:-12.5 ac:123 mask:1,2,3,4 f:on");
    EXPECT_EQ(std::tuple(all.package, all.name, all.x, all.y), std::tuple("a", "b", -70, 70));
    EXPECT_EQ(std::tuple(all.scaleX, all.scaleY, all.priority, all.rotation), std::tuple(1.5f, 2.0f, 7, -12.5f));
    EXPECT_EQ(std::pair(all.alignH, all.alignV), std::pair(Anchor::End, Anchor::End));
    EXPECT_EQ(all.add, MakeColorFromARGB(0xFF112233));
    EXPECT_EQ(all.mask, (QZ2D::Rect{1, 2, 3, 4}));
    EXPECT_EQ(all.filter, QZ2D::kSmoothFilter);
    EXPECT_EQ(Tag("a:cc ap:3,4").alignH, Anchor::Keep);
    EXPECT_EQ(Tag("f:off").filter, RichText::kFilterOff);
    EXPECT_EQ(Tag("f:no").filter, RichText::kFilterNotGiven);
    // One or two digits are an alpha over white, 8 becoming 0x88. Six are an opaque colour, eight
    // bring their own alpha, and a length such as five leaves white.
    for (const auto& [digits, color] : {std::pair{"8", 0x88FFFFFFu},
                                        {"40", 0x40FFFFFFu},
                                        {"12345", 0xFFFFFFFFu},
                                        {"123456", 0xFF123456u},
                                        {"01234567", 0x01234567u}})
        EXPECT_EQ(Tag(std::string("c:") + digits).multiply, MakeColorFromARGB(color)) << digits;
}

// The long mark ends in the byte 0x5B, which must not be taken for the opening bracket of the tag
// behind it.
TEST(RichTextTags, DropsWhatIsUnfinishedEscapedOrUnsafe) {
    for (const std::string& text : std::initializer_list<std::string>{
             "img:a", "[c:fff]", "[img:]", "[img:a 1,2", "[[img:a]", "ーimg:a]"_sjis, "[img:../x.png:]",
             "[img:/dev/nvram/x:b]", "[img:" + std::string(256, 'n') + "]"})
        EXPECT_TRUE(RichText::Parse(text).empty()) << text;
}

using RichTextPictures = test::TextStage;

TEST_F(RichTextPictures, LoadsAPackageAndDrawsItsPicture) {
    test::TestPackage package;
    package.AddImage("b", gfx::Image(8, 8, gfx::kWhite));
    m_sandbox.Put("/data/graphics/a", package.Archive());
    ASSERT_TRUE(GraphicUtility::StartPackageLoader());
    auto elements = RichText::Parse("[img:a:b 10,20 64x32 c:8f00]");
    RichText::Draw(elements);
    EXPECT_TRUE(Ink(Frame()).IsEmpty());

    RichText::Draw(elements);
    const gfx::Image image = Frame();
    // The 8 x 8 picture is stretched to the 64 x 32 asked for, from 10,20 to 74,52. The alpha of
    // 8f00 is 0x88, which leaves red at 0x88 over black.
    EXPECT_EQ(Ink(image), (gfx::Rect{10, 20, 74, 52}));
    EXPECT_TRUE(test::IsNearColor(image.At(40, 30), 0xFF880000));

    // Scaled to 32 x 16 and turned by 90 degrees, the picture covers 16 x 32 around 100,50, that
    // is 92 to 108 and 34 to 66. The mask then cuts the bottom at 60.
    elements = RichText::Parse("[img:b 100,50 4.0x2.0 a:cc r:90 mask:0,0,400,60]");
    RichText::Draw(elements);
    EXPECT_EQ(Ink(Frame()), (gfx::Rect{92, 34, 108, 60}));
    GraphicUtility::StopPackageLoader();
}

TEST_F(RichTextPictures, APictureFileLastsAsLongAsItIsDrawn) {
    const auto png = gfx::EncodePng(gfx::Image(8, 4, gfx::kWhite));
    m_sandbox.Put("/data/graphics/news.png", {reinterpret_cast<const char*>(png.data()), png.size()});
    const auto* layer = Show({test::Named("at_usr", test::Fill({0, 0, 50, 50}), 30, 40)});
    const int before = GetGameTextureTable().Count();
    for (int frame = 0; frame < 3; ++frame) {
        RichText::DrawTextAtLayerClip("[img:news.png: 1,2]", layer, "at_usr", 10, 0);
        // The placeholder's 30,40, the offset 10,0 and the tag's 1,2 add up to 41,42.
        EXPECT_EQ(Ink(Frame()), (gfx::Rect{41, 42, 49, 46}));
        EXPECT_EQ(GetGameTextureTable().Count(), before + 1);
    }
    // A frame passes without the picture being drawn, which is what gives its texture back.
    Advance();
    EXPECT_EQ(GetGameTextureTable().Count(), before);
}

}  // namespace

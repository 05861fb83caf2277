/*
 * Compiles small pieces of layout markup and checks what comes out: numbers in the draft, painted
 * pixels or the text of an error. Tests that start from markup pass it to Compile, then read the
 * placements, pictures and filters of the returned Draft, or give it to Paint and look at the
 * bitmap. Drawing shortcuts such as slices and windows are held against a plain rasterised SVG,
 * pixel for pixel. The tests share only the two helpers and the colour constants, so each stands
 * alone and their order does not matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/content/project.h"
#include "tools/content/graphics/pictures.h"
#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"
#include "tools/content/preview/preview.h"
#include "tools/content/raster/atlas.h"
#include "tools/content/raster/painter.h"
#include "tools/content/raster/slices.h"

namespace content {
namespace {

// Colours are 32-bit words with alpha in the top byte and blue in the lowest; a pixel without ink
// is 0.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// What the palette name "copper" in the markup must come out as.
constexpr std::uint32_t kCopper = 0xFFF2A65A;

/// The text begins on line 1 of content/a.xml.
Draft Compile(const std::string& text) {
    // A SourceError raised on the way down is not caught here, which AFaultNamesItsLine relies on.
    // CompileAll has to run before GetDraft, which hands out what it produced.
    const test::Project project;
    project.Put("a.xml", "<layouts>" + text + "</layouts>");
    const Sources sources(project.Folder());
    Job job(sources);
    Layout layout(job, {"a.xml"});
    Compiler compiler(layout.declarations, layout.library);
    compiler.CompileAll();
    return compiler.GetDraft();
}

/// The last symbol that was declared.
Bitmap Paint(const Draft& draft, const std::string& moment = "0") {
    // Symbols keep the order of their declaration, so a test that declares several must put the
    // one it wants painted last. The canvas takes the symbol's own size, which makes canvas pixels
    // and symbol coordinates the same.
    const format::Symbol& symbol = draft.Symbols().back();
    Bitmap canvas(symbol.width, symbol.height);
    PaintSymbol(draft, static_cast<int>(draft.Symbols().size()) - 1, {}, {.frame = FindFrame(symbol, moment)}, canvas);
    return canvas;
}

TEST(Layout, RepeatsAndFillsInTemplates) {
    // The lists in "each" advance together: i=3,2,1 goes with kind=a,b,c. The condition drops the
    // middle copy, yet n still counts it, so c is placed with n=2. The id is computed before it is
    // padded, giving 06 and 02.
    const Draft draft = Compile(R"(
        <set pitch="30"/>
        <define tag="key" id="?" kind="plain"><clip name="{kind}_{id:02}_usr" box="0 0 20 10"/></define>
        <define tag="label"><clip name="own"/></define>
        <symbol name="s" size="200 100">
          <clip box="100 50 100 50"><key each="i=3..1; kind=a b c" id="{i*2}" kind="{kind}" at="n*pitch H-10" if="{kind}!=b"/></clip>
          <key id="1" at="c c"/>
          <label/>
          <stat label="KIT" name="stat_usr"/>
        </symbol>)");
    std::vector<std::tuple<std::string, float, float>> centres;
    for (const format::Placement& placement : draft.Symbols().back().placements) {
        // The outer clip has no name and is passed over, but its offset of 100 50 is already
        // contained in the positions of the keys inside it.
        if (!placement.name.empty())
            centres.emplace_back(placement.name, placement.pose[format::Channel::X],
                                 placement.pose[format::Channel::Y]);
    }
    using Centre = decltype(centres)::value_type;
    // Poses are centres. For a: x = 100 + 0*30 + 10 = 110 and y = 50 + (50-10) + 5 = 95, where H
    // is the height of the enclosing clip. For c: x = 100 + 2*30 + 10 = 170. The single key falls
    // back on the template's default kind, plain.
    EXPECT_THAT(centres, testing::ElementsAre(Centre{"a_06_usr", 110, 95}, Centre{"c_02_usr", 170, 95},
                                              Centre{"plain_01_usr", 100, 50}, Centre{"own", 100, 50},
                                              Centre{"stat_usr", 120, 57}));
}

TEST(Layout, ValuesHoldWhileTheTimelineRunsOnAndOtherwiseRest) {
    // The clip and the rect inside it both animate x, and the painted position is the sum of the
    // two. Expected values therefore also show which of them is at rest: at b and c the clip no
    // longer adds the 70 it had at a.
    const Draft draft = Compile(R"(
        <symbol name="s" size="100 1" timeline="wait:5 in:10 in_end out:10 out_end a b:11. c:10>c gone">
          <clip hide="gone" anim="in: x 50>10; out@2-6: x 10>30; a: x 70">
            <rect box="0 0 1 1" anim="b: x 0>90; c: x 0>40>0"/>
          </clip>
        </symbol>)");
    // During wait the clip already stands at the first value of "in". Halfway through, in+5 gives
    // 50 - 40*5/10 = 30. The range out@2-6 moves only between those frames: out+1 is still 10,
    // out+4 is 10 + 20*2/4 = 20, out+8 stays at 30. With 11 frames b reaches 90 on its last one,
    // b+10. The loop c returns to 0 at frame 10, which is its own start, so c+9 is 40 - 40*4/5 =
    // 8.
    const std::pair<const char*, int> cases[] = {
        {"wait", 50}, {"in+5", 30}, {"in_end", 10}, {"out+1", 10}, {"out+4", 20}, {"out+8", 30}, {"out_end", 30},
        {"a", 70},    {"b", 0},     {"b+10", 90},   {"c", 0},      {"c+5", 40},   {"c+9", 8},
    };
    for (const auto& [moment, x] : cases)
        EXPECT_EQ(InkBounds(Paint(draft, moment)).x, x) << moment;
    // A hidden clip leaves no ink, and the bounds of a blank canvas have width 0.
    EXPECT_EQ(InkBounds(Paint(draft, "gone")).width, 0);
}

TEST(Layout, AMaskCutsOnlyWhatFollowsItInItsParent) {
    // The copper rect has no box and would fill its parent, so the mask alone decides where it
    // shows. Painting at c also checks that show="a c" brings it back after b.
    const Bitmap picture = Paint(Compile(R"(
        <symbol name="s" size="40 1" timeline="a b c">
          <rect box="0 0 10 1"/>
          <clip><mask box="15 0 5 1"/><rect color="copper" show="a c"/></clip>
          <rect box="30 0 10 1"/>
        </symbol>)"),
                                 "c");
    // Pixel 17 lies inside the mask's 15 to 20, while 12 and 25 lie on either side of it and stay
    // clear. White at 5 was drawn before the mask and white at 35 after its parent ended, so
    // neither is cut.
    for (const auto& [x, color] : {std::pair{5, kWhite}, {12, 0u}, {17, kCopper}, {25, 0u}, {35, kWhite}})
        EXPECT_EQ(picture.At(x, 0), color) << x;
}

TEST(Layout, ASlicedPanelIsTinyAndDrawsLikeTheWholeOne) {
    // Two corners are cut at a slant and the rest is straight edge or flat fill, so small pieces
    // can be stretched over the large area without changing a pixel.
    const std::string shape =
        R"(<path d="M26 2H898V574L874 598H2V26Z" fill="#161D3F" stroke="#39447F" stroke-width="3"/>)";
    const Draft draft = Compile("<symbol name='s' size='900 600'><svg>" + shape + "</svg></symbol>");
    std::size_t pixels = 0;
    for (const Draft::Picture& picture : draft.Pictures())
        pixels += picture.bitmap.pixels.size();
    // Drawn whole, the panel would take 900*600 = 540000 pixels.
    EXPECT_LT(pixels, 4000u);
    // The same shape as a standalone SVG, which needs the namespace and size that the layout's own
    // svg element does without. The comparison is exact, so a seam or a blurred edge between
    // slices fails the test.
    const std::string whole = "<svg xmlns='http://www.w3.org/2000/svg' width='900' height='600'>" + shape + "</svg>";
    EXPECT_TRUE(Paint(draft) == RasterizeSvg(whole, 900, 600));
}

TEST(Layout, AThinRingIsDrawnThroughWindowsOntoOnePictureAndLooksTheSame) {
    const std::string shape = R"(<circle cx="300" cy="300" r="280" fill="none" stroke="white" stroke-width="4"/>)";
    const Draft draft = Compile("<symbol name='s' size='600 600'><svg>" + shape + "</svg></symbol>");
    long long drawn = 0;
    for (const Draft::Picture& picture : draft.Pictures()) {
        // Only windows count here, since they are the areas that get drawn; the picture they are
        // cut from is stored but would add its full 600*600.
        if (picture.IsWindow())
            drawn += static_cast<long long>(picture.Width()) * picture.Height();
    }
    // Without this check a draft with no windows at all would give 0 and pass the upper limit
    // below. The ring's ink covers only about 2*pi*280*4, or 7000, pixels.
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 600 * 600 / 3);
    const std::string whole = "<svg xmlns='http://www.w3.org/2000/svg' width='600' height='600'>" + shape + "</svg>";
    EXPECT_TRUE(Paint(draft) == RasterizeSvg(whole, 600, 600));

    // Windows take their pixels from the whole picture's place on the page, edge pixels and all.
    format::Package package;
    const std::vector<std::string> pages = PackAtlas(draft.Pictures(), package);
    // An empty string means that the package is valid. It is asserted, not expected, because the
    // loop below indexes the package's images.
    ASSERT_EQ(format::Validate(package), "");
    for (std::size_t i = 0; i < draft.Pictures().size(); ++i) {
        if (const Draft::Picture& picture = draft.Pictures()[i]; picture.IsWindow()) {
            const format::Image& window = package.images[i];
            // Images stand in the order of the draft's pictures, so "within" can be used as an
            // index into both lists. A window's place on the page is that of the whole picture
            // plus its own offset.
            const format::Image& whole = package.images[picture.within];
            EXPECT_EQ(window.page, whole.page);
            EXPECT_EQ(window.x - whole.x, picture.window.x);
            EXPECT_EQ(window.y - whole.y, picture.window.y);
            EXPECT_EQ(window.width, picture.window.width);
        }
    }
}

TEST(Layout, SmallOrFullPicturesAreDrawnWhole) {
    Bitmap spot(40, 40);
    spot.At(20, 20) = kWhite;
    // An empty list of windows means that the picture is drawn as a whole. One dot on 40 by 40 is
    // almost all clear but too small a picture to divide; the next one is large but has no clear
    // area to save.
    EXPECT_TRUE(InkWindows(spot).empty());
    EXPECT_TRUE(InkWindows(Bitmap(600, 600, kWhite)).empty());
    Bitmap corners(600, 600);
    corners.At(0, 0) = corners.At(599, 599) = kWhite;
    const std::vector<PixelRect> windows = InkWindows(corners);
    ASSERT_EQ(windows.size(), 2u);
    // Windows are larger than the single pixel of ink in them, and the second ends exactly at the
    // picture's edge: 575 + 25 = 600. Together they cover 1250 of 360000 pixels.
    EXPECT_EQ(windows[0], (PixelRect{0, 0, 25, 25}));
    EXPECT_EQ(windows[1], (PixelRect{575, 575, 25, 25}));
}

TEST(Layout, CaptionsAlignWrapAndShrinkWithinTheirBox) {
    // Returns the bounds of the ink, not of the text box, so equality between two results means
    // the same extent and position, not the same pixels.
    const auto ink = [](const std::string& attributes, const std::string& text) {
        return InkBounds(
            Paint(Compile("<symbol name='s' size='600 400'><text " + attributes + ">" + text + "</text></symbol>")));
    };
    // The box spans 100 to 500 across and 100 to 200 down, hence a right edge at 500 and a middle
    // at 150. The pixel of tolerance covers ink of odd height.
    const PixelRect right = ink("box='100 100 400 100' align='right'", "HELM");
    EXPECT_EQ(right.x + right.width, 500);
    EXPECT_NEAR(right.y + right.height / 2.0, 150, 1);

    // Only one word fits in 120, so three lines appear: as wide as one HELM, and taller by two
    // line steps of 45.
    const PixelRect wrapped = ink("box='0 100 120 200'", "HELM HELM HELM");
    EXPECT_EQ(wrapped.width, right.width);
    EXPECT_EQ(wrapped.height, right.height + 2 * 45);

    // Japanese has no spaces: it wraps between any two characters, but not before a closing mark.
    const PixelRect japanese = ink("box='0 0 600 100'", "あいうえお。");
    // Two thirds of the measured width forces a break whatever the font's metrics are; the other
    // narrow boxes below are derived from a measurement in the same way.
    const PixelRect japaneseWrapped =
        ink("box='0 0 " + std::to_string(japanese.width * 2 / 3) + " 200'", "あいうえお。");
    EXPECT_LT(japaneseWrapped.width, japanese.width);
    EXPECT_GT(japaneseWrapped.height, japanese.height + 30);
    // A word in katakana stays whole: the line breaks before it, or after it, never inside it.
    const std::string narrow =
        "box='0 0 " + std::to_string(ink("box='0 0 600 100'", "カードでアリーナ").width * 5 / 8) + " 200'";
    // Five eighths of eight characters leaves room for about five, so a break at the last possible
    // place would split the second word after its first character. The expected caption sets the
    // break by hand with a backslash and an n.
    EXPECT_EQ(ink(narrow, "カードでアリーナ"), ink(narrow, "カードで\\nアリーナ"));
    EXPECT_EQ(ink(narrow, "カード・アリーナ"), ink(narrow, "カード・\\nアリーナ")) << "the middle dot parts two words";
    // A middle dot between two spaces has a width of its own: it does not run into the word after it.
    EXPECT_GT(ink("box='0 0 600 100'", "HELM · HELM").width, ink("box='0 0 600 100'", "HELM  HELM").width);
    // Korean has spaces between its words, and a line breaks only there.
    const std::string korean = "플레이어 여러분";
    const std::string narrowForKorean =
        "box='0 0 " + std::to_string(ink("box='0 0 600 100'", korean).width * 3 / 4) + " 200'";
    EXPECT_EQ(ink(narrowForKorean, korean), ink(narrowForKorean, "플레이어\n여러분"));
    // A line starts with no closing mark or small kana, and ends with no opening bracket: where the last character
    // would break the rule, the one before it goes down with it.
    const std::pair<const char*, const char*> unbroken[] = {
        {"あいうえ。", "あいう\\nえ。"}, {"あいうえ、", "あいう\\nえ、"}, {"あいうきょ", "あいう\\nきょ"},
        {"あいうえ!", "あいう\\nえ!"},   {"あいうえ？", "あいう\\nえ？"}, {"あいう「え", "あいう\\n「え"},
        {"あいう『え", "あいう\\n『え"}, {"あいう（え", "あいう\\n（え"},
    };
    for (const auto& [text, lines] : unbroken) {
        // One pixel less than the full line pushes out just the last character, which is the case
        // where the rule must take a second one along: the full stop would stand alone, so え goes
        // down with it.
        const std::string justShort = "box='0 0 " + std::to_string(ink("box='0 0 600 100'", text).width - 1) + " 200'";
        EXPECT_EQ(ink(justShort, text), ink(justShort, lines)) << text;
    }
    // Told to wrap at spaces only, the same word shrinks onto one line instead, and words still wrap.
    const PixelRect japaneseShrunk =
        ink("wrap='spaces' box='0 0 " + std::to_string(japanese.width * 3 / 4) + " 200'", "あいうえお。");
    EXPECT_LE(japaneseShrunk.width, japanese.width * 3 / 4);
    EXPECT_LT(japaneseShrunk.height, japanese.height);
    EXPECT_EQ(ink("wrap='spaces' box='0 100 120 200'", "HELM HELM HELM"), wrapped);

    // A single word has nowhere to wrap, so a box 10 pixels too narrow leaves shrinking as the
    // only way to fit, and height falls along with width.
    const PixelRect shrunk = ink("box='0 100 " + std::to_string(right.width - 10) + " 40'", "HELM");
    EXPECT_LE(shrunk.width, right.width - 10);
    EXPECT_LT(shrunk.height, right.height);
}

TEST(Layout, AFilterGoesIntoThePackageOnceAndOnItsPlacement) {
    const Draft draft = Compile(R"(
        <symbol name="s" size="100 100">
          <clip filter="brightness 10 -20; colorize 200 40 0; curve red 0 255 255 0"><rect/></clip>
          <clip name="b" filter="brightness 10 -20; colorize 200 40 0; curve red 0 255 255 0"/>
        </symbol>)");
    // Both clips spell out the same filter, so it is stored once and both placements refer to
    // index 0.
    ASSERT_EQ(draft.Filters().size(), 1u);
    const format::Filter& filter = draft.Filters()[0];
    EXPECT_EQ(filter.brightnessContrast, (std::array<float, 2>{10, -20}));
    // "colorize" fills the same three numbers as a hue shift would; the flag checked next tells
    // the two apart.
    EXPECT_EQ(filter.hsvShift, (std::array<float, 3>{200, 40, 0}));
    EXPECT_TRUE(filter.colorize);
    // Dereferencing the curve below needs it to be present. The points 0→255 and 255→0 make a
    // falling line, so entry v is 255 - v and entry 128 is 127.
    ASSERT_TRUE(filter.toneCurves[1]);
    EXPECT_EQ((*filter.toneCurves[1])[0], 255);
    EXPECT_EQ((*filter.toneCurves[1])[128], 127);
    EXPECT_FALSE(filter.toneCurves[0] || filter.matrix);
    const auto& placements = draft.Symbols().back().placements;
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].filter, 0);
    EXPECT_EQ(placements[1].filter, 0);
}

TEST(Layout, AFaultNamesItsLine) {
    // Each fragment is placed inside a symbol called s. That is why use='s' contains itself, and
    // why some fragments close the symbol and open another one: the closing tag appended later
    // then fits the last one opened.
    const std::pair<const char*, const char*> cases[] = {
        {"<pannel/>", "neither a template"},
        {"<clip nam='a'/>", "no attribute nam"},
        {"<slot/>", "needs the attribute name"},
        {"<clip box='1 2 3'/>", "x y width height"},
        {"<clip box='0 0 wide 1'/>", "nothing is called wide"},
        {"<clip box='0 0 1/0 1'/>", "no finite value"},
        {"<clip name='{a'/>", "not closed"},
        {"<clip each='a=1 2; b=1'/>", "differ in length"},
        {"<panel fill='coper'/>", "coper"},
        {"<icon is='nothing'/>", "icon_nothing"},
        {"<svg src='nothing'/>", "nothing.svg"},
        {"<rect box='0 0 99999 1'/>", "cannot be 99999 by 1"},
        {"<rect anim='{fade}'/>", "has no in"},
        {"<clip name='a' timeline='min:9 max' anim='min..max: alpha 0>1'><rect/></clip>", "has no min..max"},
        {"<rect anim='*: width 1'/>", "width is none of"},
        {"<clip timeline='a:3>b'/>", "goes to b"},
        {"<clip timeline='a a'/>", "twice"},
        {"<clip use='s'/>", "contains itself"},
        {"<clip image='nothing'/>", "no image nothing"},
        {"<text box='0 0 50 30'>Far too long</text>", "does not fit"},
        {"</symbol><symbol name='s'>", "declared already"},
        {"<me/></symbol><define tag='me'><me/></define><symbol name='t'>", "nested too deeply"},
        {"<rect filter='hsv 1 2'/>", "takes 3 numbers"},
        {"<rect filter='curve pink 0 0 255 255'/>", "one of master"},
        {"<rect filter='curve red 9 0 3 255'/>", "rising"},
        {"<rect filter='sharpen 2'/>", "none of brightness"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_THAT(
            [text = line] { Compile(std::string("<symbol name='s' size='100 100'>\n") + text + "\n</symbol>"); },
            testing::ThrowsMessage<SourceError>(
                testing::AllOf(testing::StartsWith("content/a.xml:2: "), testing::HasSubstr(message))))
            << line;
    }
}

TEST(Atlas, KeepsEveryPictureAndRepeatsItsEdge) {
    std::vector<Draft::Picture> pictures;
    // The index is stored as the picture's colour, so that a pixel on a page tells which picture
    // it belongs to; 150 values fit in the lowest byte. The remainders give widths from 1 to 500
    // and heights from 1 to 400 without any randomness.
    for (std::uint32_t i = 0; i < 150; ++i)
        pictures.push_back({"", Bitmap(1 + i * 37 % 500, 1 + i * 91 % 400, 0xFF000000 + i), i == 7});
    format::Package package;
    const std::vector<std::string> pages = PackAtlas(pictures, package);
    ASSERT_EQ(format::Validate(package), "");
    // Picture 7 asks for a page of its own and gets one exactly as wide as itself, 1 + 259 = 260,
    // without room for a border.
    EXPECT_EQ(package.pages[package.images[7].page].width, pictures[7].bitmap.width);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const format::Image& image = package.images[i];
        const int reach = pictures[i].ownPage ? 0 : 1;
        // On a shared page the pixels diagonally outside the four corners must repeat the
        // picture's colour. With a page of its own nothing lies outside, so the corners themselves
        // are read.
        for (const int y : {image.y - reach, image.y + image.height - 1 + reach}) {
            for (const int x : {image.x - reach, image.x + image.width - 1 + reach}) {
                // Pages hold four bytes per pixel, blue first. The cast below is needed where char
                // is signed, since indices from 128 on would come out negative.
                const auto blue = pages[image.page].at(4 * (y * package.pages[image.page].width + x));
                EXPECT_EQ(static_cast<std::uint8_t>(blue), i);
            }
        }
    }
}

TEST(Pictures, AnSvgFileIsDrawnAtAnyWidthWithThePalette) {
    const test::Project project;
    project.Put("music/a/jacket.svg", R"(<svg viewBox="0 0 30 30"><rect width="15" height="30" fill="copper"/></svg>)");
    const Sources sources(project.Folder());
    Job job(sources);
    // The square view box of 30 becomes 108 by 108, a scale of 3.6, so the rect's edge at 15 falls
    // exactly on pixel 54.
    const Bitmap jacket = DrawPicture(job, "music/a/jacket.svg", 108);
    ASSERT_EQ(jacket.height, 108);
    EXPECT_EQ(jacket.At(53, 100), kCopper);
    EXPECT_EQ(jacket.At(55, 100), 0u);
    // Index 54 is the first clear pixel of the top row. It keeps copper's colour bits with zero
    // alpha, so that smoothing across the edge does not mix in black.
    EXPECT_EQ(StraightPixels(jacket)[54], kCopper & 0xFFFFFF) << "colour under the clear pixel beside the edge";
}

TEST(Preview, DrawsEverySample) {
    // Reads the real checkout in place of a temporary project, so a layout change that breaks one
    // of the samples shows up here under that sample's name.
    const Sources sources(test::CheckoutFolder());
    for (const std::string& file : sources.Files("samples", ".xml"))
        EXPECT_NO_THROW(DrawPreview(sources, {.source = file, .scale = 0.25f})) << file;
}

}  // namespace
}  // namespace content

/*
 * Parses short marked-up texts and compares the records, bounds and warnings that come back with
 * values worked out by hand. Records gives each parse new BlockFonts and returns just the records
 * written, and Each goes through it to keep one field of every record. A default glyph is 8 wide
 * and 16 high with 2 between lines, which gives positions such as 8,0 and 0,18.
 */
#include "qz2d/text/markup_parser.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "platform/text/sjis.h"
#include "tests/source/qz2d/text/block_fonts.h"
#include "tests/support/sandbox.h"

namespace {

using namespace FontRenderScriptParser;
using ::testing::ElementsAre;

std::vector<Character> Records(std::string_view text, std::size_t capacity = 64, qz2d::TextBounds* bounds = nullptr) {
    BlockFonts fonts;
    std::vector<Character> records(capacity);
    // Parse returns how many records it wrote, so the blank ones behind them are dropped.
    records.resize(Parse(text, fonts, records, bounds));
    return records;
}

template <class Field>
std::vector<Field> Each(std::string_view text, Field Character::*field) {
    std::vector<Field> values;
    for (const Character& record : Records(text))
        values.push_back(record.*field);
    return values;
}

// Sizes on one line share a bottom edge, so a 16-high a beside a 32-high b drops to y 16. With
// [ttr:14] a digit ends 14 further on while a letter keeps its own width: 1 at 14 - 8 = 6, a at
// 14, 2 at 22 + 14 - 8 = 28.
TEST(Markup, PlacesGlyphs) {
    const std::pair<const char*, const char*> cases[] = {
        {"ab\nc\n\nd", "a0,0 b8,0 c0,18 d0,38 "},
        {"a[sz:32]b[/sz]c", "a0,16 b8,0 c24,16 "},
        {"a[br:5]b[br:]c[cr:3]d", "a0,0 b0,21 c0,42 d0,45 "},
        {"[lfh:9]a\nb", "a0,0 b0,25 "},
        {"[center:]abc", "a-12,0 b-4,0 c4,0 "},
        {"[center:40]ab[/left]c[right:100]d", "a32,0 b40,0 c0,0 d92,0 "},
        {"a[posx:100]b[/posx]c", "a0,0 b100,0 c8,0 "},
        {"[pos:5]a\nb[/pos][/pos]c", "a5,5 b5,23 c0,0 "},
        {"[pos:5,-7]a[posr:10,2]b[/posr]c[posy:1]d", "a5,-7 b23,-5 c13,-7 d21,1 "},
        {"a[post:20]b[sp:--2]c", "a0,0 b20,0 c30,0 "},
        {"[tt:20][p:1]ab[/tt][sx:50]cd", "a0,0 b21,0 c42,0 d47,0 "},
        {"[ttr:14]1a2", "16,0 a14,0 228,0 "},
        {"[[x][tr:14][a:1][/r]\t", "[0,0 x8,0 ]16,0 "},
        {"[esc:][b:1][/esc][b:1]x", "[0,0 b8,0 :16,0 124,0 ]32,0 x40,0 "},
        {"a[sz:20 b", "a0,0 "},
        {"a\n[sz:32][*:]b", "a0,0 b0,0 "},
    };
    for (const auto& [text, expected] : cases) {
        std::string placed;
        // Code and x are printed with no gap, so "16,0 a14,0" begins with the digit 1 at x 6.
        for (const Character& record : Records(text))
            placed += FormatString("%c%g,%g ", record.code, record.x, record.y);
        EXPECT_EQ(placed, expected) << text;
    }
}

TEST(Markup, ReadsColours) {
    const std::pair<const char*, Colors> cases[] = {
        {"[c:]a", {0xFF000000, 0xFF000000, 0, 0}},
        {"[c:FF]a", {0xFF0000FF, 0xFF0000FF, 0, 0}},
        {"[c:f0c:8f0c]a", {0xFFFF00CC, 0x88FF00CC, 0, 0}},
        {"[c:ff9167,1234567,00000001,ef3028]a", {0xFFFF9167, 0x01234567, 1, 0xFFEF3028}},
        {"[c:f00][c:0f0][/c][/c][/c]a", {0xFFFFFFFF, 0xFFFFFFFF, 0, 0}},
    };
    for (const auto& [text, colors] : cases)
        EXPECT_EQ(Records(text).at(0).colors, colors) << text;
}

// The passes follow each other in one array: two shadows moved by 2, two outlines, two letters.
// The outline's 3 adds to the text's weight of 1, giving 4. Without a colour of its own, [ol:3]
// adds no record but marks the letter as stroked.
TEST(Markup, WritesShadowsThenOutlinesThenTheText) {
    const char* text = "[ds:2][ol:3][olc:0][b:1]ab";
    EXPECT_THAT(Each(text, &Character::x), ElementsAre(2, 10, 0, 8, 0, 8));
    EXPECT_THAT(Each(text, &Character::weight), ElementsAre(4, 4, 4, 4, 1, 1));
    EXPECT_EQ(Records(text)[2].colors[0], 0xFF000000);
    EXPECT_THAT(Each("[ol:3]a", &Character::stroked), ElementsAre(true));
    EXPECT_THAT(Each("[ds:0,3]a", &Character::y), ElementsAre(0));
    EXPECT_THAT(Each("[ds:0,3][dsc:1]a", &Character::y), ElementsAre(3, 0));
    EXPECT_THAT(Each("[ds:2]a[*:]b", &Character::y), ElementsAre(2, 0, 0));
}

// The loop wraps from the inside out, so sizes open as 34 up to 50 and then close 17 times. The 17
// values to restore are one too many, so the oldest is lost: the sixteenth close brings back 34
// and the last changes nothing.
TEST(Markup, KeepsTheLastSixteenNestedValues) {
    std::string text;
    for (int i = 0; i < 17; ++i)
        text = FormatString("[sz:%d]", 50 - i) + text + "[/sz]";
    EXPECT_THAT(Each(text + "a", &Character::size), ElementsAre(34));
    EXPECT_THAT(Each("[f:16]a[f:-1]b[f:15]c", &Character::font), ElementsAre(0, 0, 15));
}

TEST(Markup, ReadsTwoByteCharactersByTheirFont) {
    EXPECT_THAT(Each("ーソa"_sjis, &Character::code), ElementsAre(0x815B, 0x835C, 'a'));
    EXPECT_THAT(Each("\xB0\xA1[f:14]\xB0\xA1[f:11]\x82\xA0", &Character::code),
                ElementsAre(0xB0, 0xA1, 0xB0A1, 0x82, 0xA0));
    EXPECT_THAT(Each("a\x82", &Character::code), ElementsAre('a'));
    // The second byte of this long mark is 0x5B, the same as "[", so escaping must go by
    // characters, not bytes.
    EXPECT_EQ(Records(platform::EscapeMarkup("[sz:9]ー["_sjis)).size(), 8u);
}

TEST(Markup, MeasuresWhatItLaysOutAndSaturates) {
    BlockFonts fonts;
    qz2d::TextBounds bounds;
    Records("[center:]abcd\nb[sy:200]c", 64, &bounds);
    EXPECT_EQ(bounds, (qz2d::TextBounds{-16, 0, 16, 50}));
    EXPECT_EQ(Measure("[center:]abcd\nb[sy:200]c", fonts), bounds);
    EXPECT_EQ(Measure("", fonts), qz2d::TextBounds{});
    // These numbers do not fit in an int; a sum that wrapped round could make the width negative.
    EXPECT_GT(Measure("[right:-99999999999][sx:99999999999][sz:99999999999]abc", fonts).Width(), 0);
}

TEST(Markup, StopsAndWarnsWhenTheRecordsRunOut) {
    const test::LogCapture log;
    BlockFonts fonts;
    qz2d::TextBounds bounds;
    EXPECT_EQ(Records("abcdabcd", 3, &bounds).size(), 3u);
    EXPECT_EQ(log.Count("result run out!"), 1);
    // The box is that of the passes as far as they came, not of the whole text.
    EXPECT_EQ(bounds, Measure("abcd", fonts));
    EXPECT_EQ(Records("[ds:1]abcd", 3).size(), 3u);
    // The log keeps counting from above, so this parse adds three warnings to the first one.
    EXPECT_EQ(log.Count("result run out!"), 4);
}

}  // namespace

/*
 * Checks the game's text helpers on Shift-JIS, UTF-8 and Korean strings, with inputs chosen so
 * that working byte by byte gives a wrong answer. In Shift-JIS the second byte of a character can
 * equal an ASCII letter or a bracket, so searching, folding, cutting and markup have to step
 * through whole characters. The `_sjis` literals supply inputs and expected results, and their own
 * codes are first compared with the runtime conversion. The tests share constants but no changing
 * state, so they may run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "host/zel/codepage.h"
#include "platform/text/characters.h"
#include "platform/text/code_page.h"
#include "platform/text/format.h"
#include "platform/text/kana_order.h"
#include "platform/text/markup.h"
#include "platform/text/mascot_lines.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"
#include "platform/text/symbol_table.h"
#include "platform/text/text_pool.h"

using testing::ElementsAre;

namespace {

// Characters whose second byte is "A", "[" and "]".
constexpr std::string_view kEndsInA = "ア"_sjis;
constexpr std::string_view kEndsInOpenBracket = "ー"_sjis;
constexpr std::string_view kEndsInCloseBracket = "ゾ"_sjis;
static_assert(kEndsInA == "\x83\x41" && kEndsInOpenBracket == "\x81\x5B" && kEndsInCloseBracket == "\x83\x5D");
// A byte string of mixed widths: 表 ends in 0x5C, the backslash, and × in 0x7E, while half-width ｱ
// is the single byte 0xB1. ASCII, including the format's %d, passes through unchanged.
static_assert(std::string_view("a表ｱ×%d"_sjis) == "a\x95\x5C\xB1\x81\x7E%d");

}  // namespace

TEST(SjisLiteral, HasTheSameCodesAsTheRuntime) {
    // The two tables run in parallel, so the code at index i belongs to the character at index i.
    const std::u16string_view characters = SjisDetail::kCharacters;
    ASSERT_TRUE(std::ranges::is_sorted(characters));
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const unsigned c = characters[i];
        // Encodes by hand in two or three bytes: ア, U+30A2, becomes E3 82 A2. There is no branch
        // for one byte, so a character below 0x80 in the table would come out wrongly encoded
        // here.
        const std::string utf8 =
            c < 0x800 ? std::string{char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))}
                      : std::string{char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
        ASSERT_EQ(platform::CharacterCode(zel::FromUtf8(utf8)), SjisDetail::kCodes[i]) << utf8;
    }
}

TEST(Format, GrowsOrCutsAsItsKindSays) {
    const std::string wide(5000, 'x');
    EXPECT_EQ(FormatString("%s|%03d", wide.c_str(), 7), wide + "|007");
    EXPECT_EQ(FormatString("%s", wide.substr(0, 256).c_str()).size(), 256u);

    std::string text = "a";
    StringPrintfTo(text, true, "%s", wide.c_str());
    // Appending keeps the "a" and adds at most 4095 characters of the 5000; passing false replaces
    // the text instead.
    EXPECT_EQ(text.size(), 1u + 4095u);
    StringPrintfTo(text, false, "%d", 1);
    EXPECT_EQ(text, "1");

    FixedFormatString<128> fixed("%s", wide.c_str());
    EXPECT_EQ(fixed.size(), 127u);
    // The limit of 127 holds for the formatting in the constructor, not for Append, which takes
    // the text to 129.
    fixed.Append("yz");
    EXPECT_EQ(std::string_view(fixed), wide.substr(0, 127) + "yz");
}

TEST(Characters, CutsNeverSplitACharacter) {
    EXPECT_EQ(platform::CountCharacters("aアｱ"_sjis), 3u);
    // The characters take 1, 2 and 2 bytes. A cut at 4 would fall inside イ, so 3 bytes remain; in
    // UTF-8 they take 1, 3 and 3, and a cut at 6 leaves 4.
    EXPECT_EQ(platform::CutToBytes("aアイ"_sjis, 4), "aア"_sjis);
    EXPECT_EQ(platform::CutToBytes("aアイ", 6, platform::CodePage::Utf8), "aア");
    EXPECT_EQ(platform::CutToCharacters("アaイ"_sjis, 2), "アa"_sjis);
    EXPECT_EQ(platform::CountCharacters("a\x83"), 2u) << "a lead byte at the end stands alone";

    std::array<char, 4> field = {'1', '2', '3', '4'};
    // Both characters need 4 bytes, which leaves no room for the closing zero, so one is copied.
    // The rest of the field is zeroed, old digits included.
    EXPECT_EQ(platform::CopyText(field, "アイ"_sjis), 2u);
    EXPECT_THAT(field, ElementsAre('\x83', '\x41', 0, 0));
}

TEST(Characters, MatchesBeginAtACharacter) {
    // The bytes are 83 41 41. The 0x41 at offset 1 is the second half of ア, so the match is the
    // one at offset 2.
    EXPECT_EQ(platform::FindSjis("アA"_sjis, "A"), 2u);
    EXPECT_FALSE(platform::EndsWithSjis(kEndsInA, "A"));
    // The replacement contains the pattern itself; scanning the inserted text again would not end.
    EXPECT_EQ(StrReplaceSjis("AアAA"_sjis, "A", "xA"), "xAアxAxA"_sjis);
    EXPECT_EQ(StrReplaceSjis("abc", "", ""), "abc");
    EXPECT_EQ(StrReplaceSjis("a\x83", "b", "c"), "a\x83");

    char field[4];
    // The result is the length of the whole text, not of what fitted: 4 for a field that holds 3
    // characters and a zero, which tells the caller of the cut.
    EXPECT_EQ(StrReplaceSjis(field, "abcd", "x", "y"), 4u);
    EXPECT_STREQ(field, "abc");
    EXPECT_EQ(StrReplaceSjis(field, "axc", "x", "y"), 3u);
}

TEST(Characters, FoldsWholeCharacters) {
    // The second byte of ツ is 0x63, a lower-case "c", and that of ア is 0x41, an "A". Folding
    // single bytes would turn them into other characters.
    EXPECT_EQ(platform::ToUpperSjis("aツz"_sjis), "AツZ"_sjis);
    EXPECT_EQ(platform::ToLowerSjis("Aア"_sjis), "aア"_sjis);
    // Katakana codes skip 0x7F between ミ (83 7E) and ム (83 80) while hiragana codes run on, so the
    // distance between the two sets changes by one there. ヴ stays as it is.
    EXPECT_EQ(platform::ToHiragana("ァミムンヴA"_sjis), "ぁみむんヴA"_sjis);
    EXPECT_EQ(platform::ToKatakana("ぁみむん"_sjis), "ァミムン"_sjis);
    EXPECT_EQ(platform::ToHalfWidth("ガッパーヴ　Ａｚ９漢"_sjis), "ｶﾞｯﾊﾟｰｳﾞ Az9漢"_sjis);
}

TEST(CodePage, ConvertsIntoAFieldOrSaysThatItIsTooSmall) {
    EXPECT_EQ(platform::SjisToUtf8("表示"_sjis), "表示");
    EXPECT_EQ(ConvertCodePage("한", platform::CodePage::Utf8, platform::CodePage::Korean), "\xC7\xD1");
    char field[5];
    // The count includes the closing zero: 4 bytes and 1. The UTF-8 form needs 7, so the call
    // returns 0 and leaves the one character that fits.
    EXPECT_EQ(ConvertCodePage(field, platform::CodePage::ShiftJis, "表示", platform::CodePage::Utf8), 5u);
    EXPECT_EQ(ConvertCodePage(field, platform::CodePage::Utf8, "表示"_sjis, platform::CodePage::ShiftJis), 0u);
    EXPECT_STREQ(field, "表");
}

TEST(Markup, StripsAndEscapesOnlyRealBrackets) {
    EXPECT_EQ(StripTags("[c:ff0000]red[/c] word"), "red word");
    // ー ends in the byte of "[" and ゾ in that of "]", yet neither opens or closes a tag. A lone
    // "]" is kept and an unclosed "[" is dropped.
    EXPECT_EQ(StripTags("ーa][b:ゾc]d["_sjis), "ーa]d["_sjis);
    EXPECT_EQ(StripTags("[" + std::string(300, 't') + "]kept"), "kept");
    // With ア the result would be 128 bytes long; the character is dropped whole rather than
    // halved.
    EXPECT_EQ(StripTags(std::string(126, 'a') + "ア"_sjis).size(), 126u);

    EXPECT_EQ(platform::EscapeMarkup("[sz:99]ー"_sjis), "[[sz:99]ー"_sjis);
    EXPECT_EQ(platform::EscapeMarkup("a\x83"), "a");
}

TEST(Strings, SplitAndMeasure) {
    EXPECT_THAT(SplitString("a--b--", "--"), ElementsAre("a", "b", ""));
    EXPECT_THAT(SplitString("", ","), ElementsAre(""));
    EXPECT_THAT(SplitSearchWords(" one\t\ntwo　three "_sjis), ElementsAre("one", "two　three"_sjis));
    EXPECT_EQ(platform::Trim(" \t"), "");
    // Positions count from one, so that 0 can mean "not found". TextDistance gives the length of
    // the text for that case.
    EXPECT_EQ(TextPosition("abcabc", "ca"), 3u);
    EXPECT_EQ(TextPosition("a", "ab"), 0u);
    EXPECT_EQ(TextDistance("abc", "x"), 3u);
}

TEST(SymbolTable, GivesTheFirstSymbolOrElseANumber) {
    constexpr SymbolTable::Entry kDefaults[] = {{"ON", 1}, {"ON", 2}, {"2dnDisk", 9}};
    SymbolTable table;
    EXPECT_EQ(table.AddDefaults(kDefaults), 3u);
    for (int i = 0; i < 400; ++i)
        table.Add("S" + std::to_string(i), i);

    // A symbol wins over a number, so "2dnDisk" is 9 and not 2. Otherwise leading digits count,
    // 0xFFFFFFFF wraps to -1, and text without a number gives 0.
    const std::pair<const char*, int> cases[] = {{"ON", 1},     {"2dnDisk", 9}, {"S399", 399},      {"0x1F", 31},
                                                 {"12abc", 12}, {"-4", -4},     {"0xFFFFFFFF", -1}, {"abc", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(table.Lookup(text), value) << text;
}

TEST(KanaOrder, SortsAsADictionary) {
    // A voicing mark decides only between readings that are otherwise equal: ｶﾞ comes before ｶｱ,
    // but ｶﾞｱ after it. The long mark ｰ sorts with the vowel it lengthens, and digits and letters
    // follow the kana.
    const std::string_view ascending[] = {
        "ｧ"_sjis,  "ｱ"_sjis,  "ｶ"_sjis,  "ｶﾞ"_sjis, "ｶｱ"_sjis, "ｶｰ"_sjis, "ｶﾞｱ"_sjis, "ｶｲ"_sjis, "ｷｯ"_sjis,
        "ｷﾂ"_sjis, "ﾊﾞ"_sjis, "ﾊﾟ"_sjis, "ﾜ"_sjis,  "ｦ"_sjis,  "ﾝ"_sjis,  "1",        "A",
    };
    // Compares all 17 by 17 pairs, so swapped arguments must flip the sign and equal ones give 0.
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t k = 0; k < std::size(ascending); ++k)
            EXPECT_EQ(CompareKanaReading(ascending[i], ascending[k]), (i > k) - (i < k)) << i << " against " << k;
    }
}

TEST(TextPool, AnIdMovesToItsNewestText) {
    TextPool pool;
    pool.Add(1, "old");
    pool.Add(2, "other");
    pool.Add(1, "new");
    EXPECT_STREQ(pool.Find(1), "new");
    EXPECT_STREQ(pool.Find(2), "other");
    EXPECT_EQ(pool.Find(3), nullptr);
}

TEST(MascotLines, PicksFromTheSituationsOwnLines) {
    EXPECT_EQ(PickMascotLine(platform::MascotSituation::Silent), "");
    EXPECT_THAT(GetMascotLines(platform::MascotSituation::Cheer),
                testing::Contains(PickMascotLine(platform::MascotSituation::Cheer)));
    // A value outside the enumeration throws instead of giving an empty list.
    EXPECT_THROW(GetMascotLines(static_cast<platform::MascotSituation>(9)), std::out_of_range);
}

/*
 * Exercises the path from typed keys to a ranked search. Keys go into a SearchInput one character
 * at a time, where the mark maps may replace the last one, and the joined text is Shift_JIS.
 * MatchScore then rates a token against such text, and the key tables are checked for clashing
 * indices.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/sjis.h"
#include "scene/sub_monitor/search/music_search.h"
#include "scene/sub_monitor/search/search_input.h"

using namespace scene;

namespace {

std::string Typed(std::initializer_list<std::string_view> keys) {
    SearchInput input;
    for (const std::string_view key : keys)
        input.Append(key);
    return input.Join();
}

}  // namespace

TEST(SearchInput, TheMarkKeysToggleAndMoveBetweenForms) {
    SearchInput input;
    input.Append("つ"_sjis);
    EXPECT_TRUE(input.ConvertLast(GetSmallFormMap()));
    EXPECT_EQ(input.Join(), "っ"_sjis);
    // A mark replaces whatever form stands last, so the small っ goes straight to づ, and the same
    // mark again takes it off.
    EXPECT_TRUE(input.ConvertLast(GetVoicedMarkMap()));
    EXPECT_EQ(input.Join(), "づ"_sjis);
    EXPECT_TRUE(input.ConvertLast(GetVoicedMarkMap()));
    EXPECT_EQ(input.Join(), "つ"_sjis);

    SearchInput u;
    u.Append("う"_sjis);
    u.ConvertLast(GetVoicedMarkMap());
    EXPECT_EQ(u.Join(), "ヴ"_sjis);
    // The joined text holds the single katakana ヴ, while the display keeps う with a quote mark
    // after it.
    EXPECT_EQ(u.JoinForDisplay(), std::string("う"_sjis) + "\"");
    u.ConvertLast(GetSmallFormMap());
    EXPECT_EQ(u.Join(), "ぅ"_sjis);

    SearchInput a;
    a.Append("あ"_sjis);
    EXPECT_FALSE(a.ConvertLast(GetSemiVoicedMarkMap()));
    EXPECT_EQ(a.Join(), "あ"_sjis);
    EXPECT_EQ(GetVoicedMarkMap().size(), 49u);
    EXPECT_EQ(GetSemiVoicedMarkMap().size(), 15u);
    EXPECT_EQ(GetSmallFormMap().size(), 20u);
}

TEST(SearchInput, KeepsSixteenCharactersAndNoLeadingOrDoubleSpace) {
    SearchInput input;
    EXPECT_FALSE(input.AppendSpace());
    // The limit is in characters, not bytes: sixteen kana already take 32 bytes in Shift_JIS.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(input.Append("あ"_sjis));
    EXPECT_FALSE(input.Append("い"_sjis));
    EXPECT_FALSE(input.AppendSpace());
    EXPECT_EQ(input.GetCount(), 16u);

    SearchInput spaced;
    spaced.Append("A");
    EXPECT_TRUE(spaced.AppendSpace());
    EXPECT_FALSE(spaced.AppendSpace());
    EXPECT_EQ(spaced.JoinForDisplay(), std::string("A") + "　"_sjis + " ");
    EXPECT_TRUE(spaced.DeleteLast());
    EXPECT_TRUE(spaced.DeleteLast());
    EXPECT_FALSE(spaced.DeleteLast());
    EXPECT_EQ(Typed({"A", "B"}), "AB");
}

TEST(KeyTables, HoldEveryKeyOnceOverBothPages) {
    std::vector<bool> seen(kKeyboardKeyCount, false);
    for (const int page : {kJapanesePage, kEnglishPage}) {
        for (const KeyEntry& key : GetKeyTable(page)) {
            // The range is asserted before the index is used, since an index outside `seen` would
            // be undefined behaviour.
            ASSERT_GE(key.index, 0);
            ASSERT_LT(key.index, kKeyboardKeyCount);
            EXPECT_FALSE(seen[key.index]) << key.clip;
            seen[key.index] = true;
        }
    }
    EXPECT_EQ(GetKeyTable(kJapanesePage).size(), 53u);
    EXPECT_EQ(GetKeyTable(kEnglishPage).size(), 39u);
}

TEST(MatchScore, RanksWholeAndLeadingMatchesFirstAndKeepsToCharacters) {
    EXPECT_FLOAT_EQ(MatchScore("ABC", "ABC", false), 1.0f);
    // A match at the start counts double: 2 / 6 * 2 here, against 2 / 6 for "BC" from the middle.
    EXPECT_FLOAT_EQ(MatchScore("AB", "ABCD", false), 2.0f / 6 * 2);
    EXPECT_FLOAT_EQ(MatchScore("BC", "ABCD", false), 2.0f / 6);
    EXPECT_FLOAT_EQ(MatchScore("X", "ABCD", false), 0.0f);
    // The second byte of "ア" is 0x41, a latin "A": a lone letter never matches it.
    const std::string kana = "ア"_sjis;
    // Without this byte the checks below would pass without testing anything.
    ASSERT_EQ(kana[1], 'A');
    EXPECT_FLOAT_EQ(MatchScore("A", kana, false), 0.0f);
    EXPECT_FLOAT_EQ(MatchScore("A", kana + "A", false), 2.0f / 4);
    // Nor does a longer token that begins inside a character.
    EXPECT_FLOAT_EQ(MatchScore("AB", kana + "B", false), 0.0f);
}

/*
 * Checks the score of a word in a field, the search that combines several words over the built
 * data set, and the order of its results. The score tests need no data, while the searches boot
 * the game data first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/sjis.h"
#include "scene/developer/data/music_search_test.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace PellinorTest;

class MusicSearch : public test::GameDataTest {
protected:
    MusicSearch() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST(MusicSearchScore, PrefersShortFieldsAndMatchesAtTheStartAndWholeCharacters) {
    // The score is the word's length over the sum of both lengths, doubled for a match at the
    // start: AB gives 2 * 2 / (4 + 2), and CD half of that.
    EXPECT_FLOAT_EQ(MatchScore("AB", "ABCD"), 2 * 2.0f / 6);
    EXPECT_FLOAT_EQ(MatchScore("CD", "ABCD"), 2.0f / 6);
    EXPECT_EQ(MatchScore("X", "ABCD"), 0.0f);
    EXPECT_EQ(MatchScore("", "ABCD"), 0.0f);
    // "@" is the second byte of a full-width space, which is no "@".
    EXPECT_EQ(MatchScore("@", "A　B"_sjis), 0.0f);
}

TEST_F(MusicSearch, EveryWordMustMatchAndTheBestOneScores) {
    EXPECT_TRUE(SearchMusic("").empty());
    EXPECT_TRUE(SearchMusic("   ").empty());
    const auto one = SearchMusic("INKWELL");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front().musicId, 87);
    // The word of 7 starts a field of length 15, giving 14 / 22.
    EXPECT_FLOAT_EQ(one.front().score, 2 * 7.0f / (15 + 7));
    const auto both = SearchMusic("SUNRISE INKWELL");
    ASSERT_EQ(both.size(), 1u);
    // The best word's score is taken and not the sum, so a second matching word changes nothing
    // here.
    EXPECT_FLOAT_EQ(both.front().score, one.front().score);
    EXPECT_TRUE(SearchMusic("INKWELL MARGINALIA").empty());
    // The word itself is not folded: lower-case letters find nothing in capitals.
    EXPECT_TRUE(SearchMusic("inkwell").empty());
}

TEST_F(MusicSearch, AWordInKanaSearchesTheReadingsWhicheverKanaItIsTypedIn) {
    const auto hiragana = SearchMusic("かみどうろう"_sjis);
    const auto katakana = SearchMusic("カミドウロウ"_sjis);
    ASSERT_FALSE(hiragana.empty());
    ASSERT_EQ(hiragana.size(), katakana.size());
    EXPECT_EQ(hiragana.front().musicId, 118);

    auto many = SearchMusic("E");
    // Requires enough results for the comparison to be tried on many pairs.
    ASSERT_GT(many.size(), 30u);
    std::ranges::stable_sort(many, SearchResultOrder);
    EXPECT_TRUE(std::ranges::is_sorted(many, SearchResultOrder));
}

}  // namespace

/*
 * Checks how the musics are grouped, labelled and ordered under each sort. GetSortGroupKey gives
 * the number that groups are ordered by, GetSortGroupLabel the text for the player, and the
 * comparators answer whether the first chart goes before the second. The tests write scores into
 * live records and ask again, so the answers have to follow the record.
 */
#include "scene/music_select/model/sort_groups.h"

#include <gtest/gtest.h>

#include "platform/text/sjis.h"
#include "scene/music_select/model/sort_orders.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using SortGroups = test::MusicSelectTest;

TEST(KanaLabels, GroupSmallKanaWithTheirRowAndLatinUnderEtc) {
    const struct {
        const char* reading;
        const char* row;
        std::int32_t key;
    } cases[] = {
        {"ｧ"_sjis, "ア行"_sjis, 1}, {"ｬ"_sjis, "ヤ行"_sjis, 36}, {"ﾜ"_sjis, "ワ行"_sjis, 44},
        {"A", "etc.", 0},           {"ｯ"_sjis, "etc.", 0},
    };
    for (const auto& c : cases) {
        // Half-width kana lie above 0x7F in code page 932 and would turn negative where char is
        // signed.
        const auto byte = static_cast<unsigned char>(c.reading[0]);
        EXPECT_EQ(GetKanaRowLabel(byte), c.row) << c.reading;
    }
    // The label is full width but stays small, unlike the row label, which puts ｧ under ア.
    EXPECT_EQ(GetKanaLabel(static_cast<unsigned char>("ｧ"_sjis[0])), std::string("ァ"_sjis));
    EXPECT_EQ(GetKanaLabel('A'), "etc.");
    // A full-width character takes two bytes, and both have to be kept.
    EXPECT_EQ(GetLeadCharacter("あい"_sjis), std::string("あ"_sjis));
    EXPECT_EQ(GetLeadCharacter("Ab"), "A");
    // A mark past the last one gives an empty label.
    EXPECT_EQ(GetClearMarkLabel(6), "");
    EXPECT_EQ(GetGradeLabel(10), "S");
}

TEST_F(SortGroups, TitleGroupsPutEtcFirstAndKanaInOrder) {
    Start(Music(87, "ｧｲ"_sjis, {1}) + Music(90, "Abc", {1}));
    EXPECT_EQ(GetSortGroupKey(ChartSelection(87, 0), 1, 0, true), 1);
    // With the last argument false, etc. moves from before the kana (0 against 1) to behind them
    // (56 against 47).
    EXPECT_EQ(GetSortGroupKey(ChartSelection(87, 0), 1, 0, false), 47);
    EXPECT_EQ(GetSortGroupKey(ChartSelection(90, 0), 1, 0, true), 0);
    EXPECT_EQ(GetSortGroupKey(ChartSelection(90, 0), 1, 0, false), 56);
    EXPECT_EQ(GetSortGroupLabel(ChartSelection(90, 0), 0, 0, true), "etc.");
    // Sort 8 has no groups, so it gives the fixed key and an empty label.
    EXPECT_EQ(GetSortGroupKey(ChartSelection(90, 0), 8, 0, true), kNoGroupKey);
    EXPECT_EQ(GetSortGroupLabel(ChartSelection(90, 0), 8, 0, true), "");
}

TEST_F(SortGroups, ExScoreLabelsByRateAndShortfall) {
    Start(Music(87, "ｱ"_sjis, {1}, 3, 20200101, 10000));
    // Below 98 % the label is the whole percent: 9790 gives 97. From there it is the distance to
    // the maximum, cut to tens: 9985 is 15 short and gives -10. 9991 is 9 short, where cutting
    // would leave 0, so it has a label of its own.
    const struct {
        std::uint32_t exScore;
        const char* label;
    } cases[] = {
        {9790, "97%"},
        {9800, "[c:FFF000]MAX -200"},
        {9991, "[c:FFF000]MAX -1 to 9"},
        {9985, "[c:FFF000]MAX -10"},
        {10000, "[c:FFF000]S-PUC"},
    };
    for (const auto& c : cases) {
        Record(87, 0).exScore1 = c.exScore;
        EXPECT_EQ(GetSortGroupLabel(ChartSelection(87, 0), 7, 0, true), c.label) << c.exScore;
    }
    Record(87, 0).exScore1 = 10000;
    EXPECT_EQ(GetSortGroupKey(ChartSelection(87, 0), 7, 0, true), -1001);
}

TEST_F(SortGroups, DatesGroupByMonth) {
    Start(Music(87, "ｱ"_sjis, {1}, 3, 20240315));
    // The day is dropped from the key, 20240315 to 20240300, so that a whole month shares one
    // group.
    EXPECT_EQ(GetSortGroupKey(ChartSelection(87, 0), 4, 0, true), 20240300);
    EXPECT_EQ(GetSortGroupLabel(ChartSelection(87, 0), 4, 0, true), "2024/03");
    EXPECT_EQ(GetSortGroupLabel(ChartSelection(87, 0), 4, 0, false), "24/03/15");
}

TEST_F(SortGroups, LevelOrderIsLowFirstAndClearMarkBreaksTiesByGrade) {
    Start(Music(87, "ｱ"_sjis, {9}) + Music(90, "ｲ"_sjis, {3}) + Music(118, "ｳ"_sjis, {12}));
    // True means that the first chart goes first: level 3 before level 9.
    EXPECT_TRUE(CompareByLevel(ChartSelection(90, 0), ChartSelection(87, 0)));
    EXPECT_FALSE(CompareByLevel(ChartSelection(87, 0), ChartSelection(90, 0)));
    Record(87, 0).clear1 = Record(90, 0).clear1 = gamedata::ClearType::Complete;
    Record(87, 0).grade1 = gamedata::ScoreGrade::AA;
    Record(90, 0).grade1 = gamedata::ScoreGrade::A;
    // The marks are equal, so the grade decides, and AA goes before A.
    EXPECT_TRUE(CompareByClearMark(ChartSelection(87, 0), ChartSelection(90, 0)));
    Record(90, 0).grade1 = gamedata::ScoreGrade::AA;
    Record(90, 0).score1 = 10;
    // Mark and grade are equal now, so the higher score goes first.
    EXPECT_TRUE(CompareByClearMark(ChartSelection(90, 0), ChartSelection(87, 0)));
    // Equal records: the higher level first.
    Record(90, 0).score1 = 0;
    Record(118, 0).clear1 = gamedata::ClearType::Complete;
    Record(118, 0).grade1 = gamedata::ScoreGrade::AA;
    // Level 12 goes before 9, the opposite of the direction in CompareByLevel.
    EXPECT_TRUE(CompareByClearMark(ChartSelection(118, 0), ChartSelection(87, 0)));
    // Sort 0 has no order of its own and uses the title order of sort 1.
    EXPECT_EQ(GetSortComparator(0), GetSortComparator(1));
    EXPECT_TRUE(IsDifficultySort(8));
    EXPECT_FALSE(IsDifficultySort(0));
}

TEST_F(SortGroups, NearPerfectExScoresOrderByShortfall) {
    // The maxima differ, 10000 and 2000, so that the better rate and the smaller shortfall fall to
    // different charts.
    Start(Music(87, "ｱ"_sjis, {9}, 3, 20200101, 10000) + Music(90, "ｲ"_sjis, {9}, 3, 20200101, 2000));
    Record(87, 0).exScore1 = 9900;  // 99.0 %, 100 short
    Record(90, 0).exScore1 = 1970;  // 98.5 %, 30 short
    // 90 goes first in spite of its lower rate, as 30 short beats 100 short.
    EXPECT_TRUE(CompareByExScoreRate(ChartSelection(90, 0), ChartSelection(87, 0)));
    Record(90, 0).exScore1 = 1900;  // 95 %: the rate decides
    // 90 is now 100 short as well, so the shortfall could not part the two; 99 % goes before 95 %.
    EXPECT_TRUE(CompareByExScoreRate(ChartSelection(87, 0), ChartSelection(90, 0)));
}

}  // namespace
}  // namespace MusicSelect

/*
 * Tests the decisions behind the arena result panel: the navigator's voice, the symbols and
 * figures of a row, the round title and the choice of a chart that is free. They are called as
 * static functions of the panel with plain values, so no panel is created. A null symbol means
 * that the clip is not shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "gamedata/battle/arena_progress.h"
#include "scene/result/arena/arena_result_panel.h"

namespace {

using Panel = CResultAllComponentArena;

// Turns a null symbol into text, because a std::string must not be built from a null pointer.
std::string Or(const char* symbol) {
    return symbol ? symbol : "hidden";
}

TEST(ArenaResult, TheNavigatorSpeaksByPlaceOnceTheSetIsUnderWay) {
    // The draw picks one of two voices: 0.2 gives 3, 1 or 5, and 0.9 gives 4, 2 or 6. The pair is
    // 3 and 4 below two finished stages, then 1 and 2 for first place and 5 and 6 for the rest.
    const struct {
        int finished, place;
        float draw;
        int expected;
    } cases[] = {
        {0, 1, 0.2f, 3}, {1, 4, 0.9f, 4}, {2, 1, 0.2f, 1}, {3, 1, 0.9f, 2},
        {2, 2, 0.2f, 5}, {3, 4, 0.9f, 6}, {2, 0, 0.9f, 6},  // a player missing from the standings is no leader
    };
    for (const auto& c : cases)
        EXPECT_EQ(Panel::ChooseVoice(c.finished, c.place, c.draw), c.expected) << c.finished << " " << c.place;
}

TEST(ArenaResult, RowsShowArrowsStarsAndRankChanges) {
    EXPECT_STREQ(Panel::ArrowSymbol(2, 2), "arena_arrow_equal");
    // The new place comes first and the old one second; a smaller place is better, so 3 to 1
    // points up.
    EXPECT_STREQ(Panel::ArrowSymbol(1, 3), "arena_arrow_up");
    EXPECT_STREQ(Panel::ArrowSymbol(4, 1), "arena_arrow_down");
    // A place that the results leave unknown is no win.
    EXPECT_STREQ(Panel::PlaceTexture(1), "arena_1st");
    EXPECT_STREQ(Panel::PlaceTexture(3), "arena_3rd");
    EXPECT_STREQ(Panel::PlaceTexture(4), "arena_4th");
    EXPECT_STREQ(Panel::PlaceTexture(0), "arena_4th");
    EXPECT_STREQ(Panel::PlaceTexture(7), "arena_4th");

    // Five stars of which two are new: three old ones come first, then the new, and the other
    // three of the eight stay hidden.
    const auto stars = Panel::StarSymbols(5, 2);
    const char* expected[] = {"star_old", "star_old", "star_old", "star_new", "star_new", nullptr, nullptr, nullptr};
    for (int star = 0; star < Panel::kStarCount; ++star)
        EXPECT_EQ(Or(stars[star]), Or(expected[star])) << star;

    // The change is added before the comparison: 900 + 100 reaches the upper threshold of 1000,
    // while 899 + 100 misses it by one. A lower threshold of 0 means there is none, and 100 - 100
    // = 0 falls below 10.
    EXPECT_STREQ(Panel::RankChangeSymbol(900, 100, 1000, 0), "icon_rank_up");
    EXPECT_EQ(Panel::RankChangeSymbol(899, 100, 1000, 0), nullptr);
    EXPECT_STREQ(Panel::RankChangeSymbol(50, -50, 1000, 0), nullptr) << "no lower threshold, no fall";
    EXPECT_STREQ(Panel::RankChangeSymbol(100, -100, 1000, 10), "icon_rank_down");
    EXPECT_STREQ(Panel::RankChangeSymbol(5, 0, 5, 5), "icon_rank_down") << "a fall wins when both match";
}

// The rows stand in the order of the set's totals, so they show those totals and the lead over them: a row with the
// better last stage may stand lower.
TEST(ArenaResult, RowsShowTheTotalsThatPlaceThem) {
    // The leader has the lower score in the last stage but the higher total, by 28'100'000 -
    // 27'900'000 = 200'000.
    StageResult leader{
        .slot = 2, .score = 9'403'089, .totalScore = 28'100'000, .exScore = 4'100, .totalExScore = 12'300};
    StageResult second{
        .slot = 3, .score = 9'438'202, .totalScore = 27'900'000, .exScore = 4'200, .totalExScore = 12'500};
    const Panel::Figures first = Panel::RowFigures(leader, leader, false);
    EXPECT_EQ(first.main, 28'100'000);
    EXPECT_EQ(first.sub, 12'300);
    EXPECT_EQ(first.behind, 0);
    const Panel::Figures next = Panel::RowFigures(second, leader, false);
    EXPECT_EQ(next.main, 27'900'000);
    EXPECT_EQ(next.behind, 200'000);

    // Where the EX score decides, the leader is the one with the best total EX score.
    std::swap(leader, second);
    // After the swap, leader holds slot 3 with 12'500, so the other row is 200 behind; main and
    // sub trade places too.
    const Panel::Figures ex = Panel::RowFigures(second, leader, true);
    EXPECT_EQ(ex.main, 12'300);
    EXPECT_EQ(ex.sub, 28'100'000);
    EXPECT_EQ(ex.behind, 200);
}

TEST(ArenaResult, RoundsFollowTheFinishedStages) {
    EXPECT_STREQ(Panel::RoundSymbol(false, 1), "arena_round1");
    EXPECT_STREQ(Panel::RoundSymbol(false, 2), "arena_round2");
    EXPECT_STREQ(Panel::RoundSymbol(false, 3), "arena_round3");
    // A count outside 1 to 3 falls back to the first round; the flag below puts the final ahead of
    // the count.
    EXPECT_STREQ(Panel::RoundSymbol(false, 5), "arena_round1");
    EXPECT_STREQ(Panel::RoundSymbol(true, 2), "arena_roundfinal");
}

TEST(ArenaResult, ALockedChartFallsToTheNextLowerFreeOneAndWraps) {
    // Capturing an initializer_list copies no elements, so the predicate may be used only within
    // the full expression that calls only, as below.
    const auto only = [](std::initializer_list<int> free) {
        return [free](int chart) { return std::ranges::count(free, chart) > 0; };
    };
    EXPECT_EQ(Panel::FindFreeChart(3, only({0, 1, 2, 3, 4})), 3);
    EXPECT_EQ(Panel::FindFreeChart(3, only({1})), 1);
    EXPECT_EQ(Panel::FindFreeChart(0, only({4, 2})), 4) << "from 0 it wraps to the top";
    // The search goes down through 0, then from 4 on: 1, 0, 4, 3.
    EXPECT_EQ(Panel::FindFreeChart(1, only({3})), 3);
    int tried = 0;
    // The comma counts the call and then answers false, so no chart is free and the search has to
    // end by itself.
    EXPECT_EQ(Panel::FindFreeChart(2, [&](int) { return ++tried, false; }), std::nullopt);
    EXPECT_EQ(tried, 5) << "each chart once";
}

}  // namespace

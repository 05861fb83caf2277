#include <gtest/gtest.h>

#include <map>

#include "scene/test_menu/bookkeeping_test_menu_scene.h"

namespace {

using Page = CBookkeepingTestMenuScene;
constexpr int kWednesday = 3;

/// Every day dated, today a Wednesday unless another day is given; the cabinet ran on the days given, with their
/// coins.
BookkeepingDayHistory RanOn(const std::map<int, int>& coinsByDay, int today = kWednesday) {
    BookkeepingDayHistory history;
    for (int k = 0; k < BookkeepingDayHistory::kDayCount; ++k) {
        DayHistoryEntry& day = history.days[k];
        day.hasDate = true;
        day.weekday = ((today - k) % 7 + 7) % 7;
        day.coins = 99;  // a day that the cabinet did not run counts nothing, whatever it holds
    }
    for (const auto& [k, coins] : coinsByDay)
        history.days[k] = {.hasDate = true, .operated = true, .weekday = history.days[k].weekday, .coins = coins};
    return history;
}

// Today and the days before the last seven are not counted; a day on which the cabinet ran without a coin is.
TEST(BookkeepingPages, TheLastSevenDaysCountOnlyTheDaysTheCabinetRan) {
    const Page::LastDays last = Page::SumLastDays(RanOn({{0, 50}, {1, 10}, {3, 0}, {7, 5}, {8, 1000}}));
    EXPECT_EQ(last.total, 15);
    EXPECT_EQ(last.average, 5);
    const Page::LastDays none = Page::SumLastDays(RanOn({{0, 50}, {8, 1000}}));
    EXPECT_FALSE(none.total);
    EXPECT_FALSE(none.average);
}

// Today is a Wednesday: the newest week runs from last Sunday, three days ago, back to the Monday before it.
TEST(BookkeepingPages, AWeekRunsFromASundayBackToItsMonday) {
    constexpr int kSunday = 3;
    const auto weeks = Page::SumLastWeeks(RanOn({{2, 100},
                                                 {kSunday, 1},
                                                 {kSunday + 6, 2},
                                                 {kSunday + 7, 0},
                                                 {kSunday + 51 * 7 + 6, 4},
                                                 {kSunday + 52 * 7, 8}}));
    EXPECT_EQ(weeks[0], 1 + 2) << "this week's Monday is not counted";
    EXPECT_EQ(weeks[1], 0) << "a week with runs but no coins";
    EXPECT_FALSE(weeks[2]) << "a week on which the cabinet never ran";
    EXPECT_EQ(weeks[51], 4) << "the 53rd week is left out";

    constexpr int kMonday = 1;
    EXPECT_EQ(Page::SumLastWeeks(RanOn({{0, 5}, {1, 6}, {8, 7}}, kMonday))[0], 6) << "from yesterday's Sunday";

    // Without a dated Sunday the weeks count from today.
    BookkeepingDayHistory undated;
    undated.days[0] = {.operated = true, .coins = 8};
    undated.days[7] = {.operated = true, .coins = 9};
    const auto fromToday = Page::SumLastWeeks(undated);
    EXPECT_EQ(fromToday[0], 8);
    EXPECT_EQ(fromToday[1], 9);
}

TEST(BookkeepingPages, TheSummaryAddsTheRunningPeriodAndAveragesOverBothKindsOfPlay) {
    BookkeepingBlock book;
    book.totals.activeTime = 100;
    EXPECT_EQ(Page::GetActiveSeconds(book, 1060), 100u) << "no period running";
    book.activeTimeStart = 1000;
    EXPECT_EQ(Page::GetActiveSeconds(book, 1060), 160u);
    EXPECT_EQ(Page::GetActiveSeconds(book, 990), 100u) << "a clock set back before the period's start";

    book.totals.playTime = 600;
    EXPECT_EQ(Page::GetAveragePlaySeconds(book.totals), 0u) << "no play yet";
    book.totals.continuedPlays = 1;
    EXPECT_EQ(Page::GetAveragePlaySeconds(book.totals), 600u);
    book.totals.newPlays = 2;
    EXPECT_EQ(Page::GetAveragePlaySeconds(book.totals), 200u);
    EXPECT_EQ(Page::GetPlayCount(book.totals), 3u);

    EXPECT_EQ(Page::FormatHours(3723), "   1H02M03S");
    EXPECT_EQ(Page::FormatHours(100 * 3600 + 59), " 100H00M59S");
    EXPECT_EQ(Page::FormatMinutes(125), "02M05S");
    EXPECT_EQ(Page::FormatMinutes(3600), "60M00S");
}

}  // namespace

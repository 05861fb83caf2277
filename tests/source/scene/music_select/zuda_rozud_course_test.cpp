/*
 * Tests the rules for choosing an entry, difficulty and rank in a ZudaRozud course. The first
 * tests use free functions on plain numbers; the ZudaRozudCourse tests boot the built game data,
 * because entries, prerequisites and damage come from tables and player records. A cursor must be
 * given its list with BuildEntryList before it can step, and a 0 in that list is an empty place
 * which stepping passes over. Winning an entry is stood in for by unlocking its music's novice
 * chart.
 */
#include <algorithm>
#include <vector>

#include <gmock/gmock.h>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "scene/music_select/model/zuda_rozud_course.h"
#include "tests/support/game_data_fixture.h"

namespace {

using MusicSelect::CarouselPhase;
using MusicSelect::ZudaRozudCursor;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kNov = gamedata::kChartNovice;
constexpr int kAdv = gamedata::kChartAdvanced;
constexpr int kExh = gamedata::kChartExhaust;
constexpr int kFourth = gamedata::kChartFourthTier;
constexpr int kMxm = gamedata::kChartMaximum;

// The first course: entries 1 to 7, of which 3 needs 1 and 2, and 4 and 5 need 3.
class ZudaRozudCourse : public test::GameDataTest {
protected:
    // GoogleTest constructs the fixture anew for each test, so Boot runs again before every test
    // body.
    ZudaRozudCourse() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    // The ASSERT needs a void function and leaves only Win when it fails; the calling test carries
    // on.
    static void Win(int entry) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
        ASSERT_NE(row, nullptr);
        UnlockChart(row->musicId, kNov);
    }
};

// The order is NOV, ADV, EXH, MXM, then the fourth tier, so MXM comes before the fourth slot
// whatever the constants' values are. Both ends hold, a direction of -3 from ADV stops at NOV, and
// a slot outside the order, such as 6, comes back unchanged.
TEST(ZudaRozudDifficulty, StepsInItsOwnOrderWithoutWrapping) {
    const struct {
        int from;
        int direction;
        int expected;
    } cases[] = {
        {kNov, -1, kNov},    {kNov, 1, kAdv},  {kExh, 1, kMxm},  {kMxm, 1, kFourth}, {kFourth, 1, kFourth},
        {kFourth, -1, kMxm}, {kMxm, -1, kExh}, {kAdv, -3, kNov}, {6, 1, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicSelect::StepZudaRozudDifficulty(c.from, c.direction), c.expected)
            << c.from << " " << c.direction;
}

// A missing neighbour is jumped when there is a chart behind it: NOV turned up without ADV lands
// on EXH. Where the missing slot is the end of the order, as the fourth tier is from MXM, the
// difficulty stays. A direction of 0 keeps the slot even if its own chart is missing.
TEST(ZudaRozudDifficulty, TheKnobJumpsOneMissingChartButStopsBeforeAMissingLastOne) {
    const struct {
        int from;
        int direction;
        std::vector<int> missing;
        int expected;
    } cases[] = {
        {kNov, 1, {}, kAdv},      {kAdv, -1, {}, kNov},       {kNov, -1, {}, kNov},        {kNov, 1, {kAdv}, kExh},
        {kExh, -1, {kAdv}, kNov}, {kMxm, 1, {kFourth}, kMxm}, {kAdv, -1, {kNov}, kAdv},    {kExh, 0, {}, kExh},
        {kExh, 0, {kExh}, kExh},  {kExh, 1, {kMxm}, kFourth}, {kFourth, -1, {kMxm}, kExh},
    };
    for (const auto& c : cases) {
        const auto isAvailable = [&c](int slot) { return std::ranges::find(c.missing, slot) == c.missing.end(); };
        EXPECT_EQ(MusicSelect::TurnZudaRozudDifficulty(c.from, c.direction, isAvailable), c.expected)
            << c.from << " " << c.direction;
    }
}

TEST(ZudaRozudDifficulty, OpensOnTheSlotBelowOneWithoutAChart) {
    const auto onlyUpToAdvanced = [](int slot) { return slot == kNov || slot == kAdv; };
    EXPECT_EQ(MusicSelect::SettleZudaRozudDifficulty(kAdv, onlyUpToAdvanced), kAdv);
    EXPECT_EQ(MusicSelect::SettleZudaRozudDifficulty(kExh, onlyUpToAdvanced), kAdv);
    // NOV is the floor: it is returned even when no slot has a chart.
    EXPECT_EQ(MusicSelect::SettleZudaRozudDifficulty(kNov, [](int) { return false; }), kNov);
}

// Only the sign of the direction counts: 3 turned by 2 gives 4, not 5. Ranks stay within 1 to 5.
TEST(ZudaRozudRank, StepsOneUpOrDownWithinTheLowestAndHighest) {
    const struct {
        int from;
        int direction;
        int expected;
    } cases[] = {
        {3, 1, 4}, {3, -1, 2}, {3, 2, 4},  {3, -2, 2}, {4, 1, 5},
        {5, 1, 5}, {2, -1, 1}, {1, -1, 1}, {1, 1, 2},  {3, 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicSelect::StepZudaRozudRank(c.from, c.direction), c.expected) << c.from << " " << c.direction;
}

// The first two arguments are the total and what remains: (10000 - 2500) / 10000 of 100 is frame
// 75. A total of 0 counts as fully worn instead of dividing by it. More remaining than the total
// gives no frame, and neither does full wear on a scale of 100 when the last argument is 60.
TEST(ZudaRozudGauge, GivesTheFrameOfTheShareWornAwayAndNoneOutsideTheGauge) {
    EXPECT_EQ(MusicSelect::GetZudaRozudGaugeFrame(10000, 2500, 100, 100), 75);
    EXPECT_EQ(MusicSelect::GetZudaRozudGaugeFrame(10000, 10000, 100, 100), 0);
    EXPECT_EQ(MusicSelect::GetZudaRozudGaugeFrame(0, 0, 100, 100), 100);
    EXPECT_EQ(MusicSelect::GetZudaRozudGaugeFrame(10000, 12000, 100, 100), std::nullopt);
    EXPECT_EQ(MusicSelect::GetZudaRozudGaugeFrame(10000, 0, 100, 60), std::nullopt);
}

TEST_F(ZudaRozudCourse, HoldsTheCourseEntriesInDisplayOrder) {
    EXPECT_THAT(MusicSelect::BuildZudaRozudEntryList(0), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(MusicSelect::BuildZudaRozudEntryList(1).size(), 8u);
    EXPECT_EQ(MusicSelect::BuildZudaRozudEntryList(10).front(), 72);
    EXPECT_THAT(MusicSelect::BuildZudaRozudEntryList(11), IsEmpty());
}

TEST_F(ZudaRozudCourse, TheCursorSkipsEmptyPlacesAndWrapsBothWays) {
    ZudaRozudCursor cursor;
    // Places 0 and 2 are empty, so the saved place 2 cannot be kept and the cursor settles on
    // place 1.
    cursor.BuildEntryList({0, 3, 0, 5}, 2);
    EXPECT_EQ(cursor.GetCursor(), 1) << "a saved cursor on an empty place";
    EXPECT_TRUE(cursor.Step(1));
    EXPECT_EQ(cursor.GetCursorValue(), 5);
    // From place 3 the step wraps over the empty place 0 to place 1; the step back below wraps the
    // other way.
    EXPECT_TRUE(cursor.Step(7));
    EXPECT_EQ(cursor.GetCursorValue(), 3) << "one entry a call, whatever the turn";
    EXPECT_TRUE(cursor.Step(-1));
    EXPECT_EQ(cursor.GetCursorValue(), 5);

    // Unlike BuildEntryList, SetCursor does not move off an empty place; the lookups go back from
    // there to place 1.
    cursor.SetCursor(2);
    EXPECT_EQ(cursor.GetCurrentEntry(), 3) << "the entry before an empty place is the one shown";
    EXPECT_EQ(cursor.GetShownMusic(), GetZudaRozudEntry(3)->musicId);
}

// An entry found at place 0 must count as found, and not be confused with a search that found
// nothing.
TEST_F(ZudaRozudCourse, TheMusicShownIsThatOfTheShownEntryFromTheListsFirstPlaceOn) {
    ZudaRozudCursor cursor;
    cursor.BuildEntryList({5, 0, 3}, 0);
    EXPECT_EQ(cursor.GetShownMusic(), GetZudaRozudEntry(5)->musicId);
    cursor.SetCursor(1);
    EXPECT_EQ(cursor.GetShownMusic(), GetZudaRozudEntry(5)->musicId);

    // The type is spelled out because a bare {} would also fit the overload that takes a course
    // number.
    cursor.BuildEntryList(std::vector<int>{}, 0);
    EXPECT_EQ(cursor.GetShownMusic(), std::nullopt);
    cursor.BuildEntryList({0, 0}, 0);
    EXPECT_EQ(cursor.GetShownMusic(), std::nullopt);
}

TEST_F(ZudaRozudCourse, EachStepGoesOneEntryOnOrBackAndRoundToTheOnlyOne) {
    const struct {
        std::vector<int> entries;
        int from;
        int direction;
        int expected;
    } cases[] = {
        {{3, 4, 5}, 0, 1, 1}, {{3, 4, 5}, 2, -1, 1}, {{3, 4, 5}, 2, 1, 0}, {{3, 0}, 0, 1, 0}, {{3}, 0, -1, 0},
    };
    for (const auto& c : cases) {
        ZudaRozudCursor cursor;
        cursor.BuildEntryList(c.entries, c.from);
        // Step reports success even when it comes round to the same entry, as with {3, 0} or {3};
        // it fails only where the list has no entry to land on.
        EXPECT_TRUE(cursor.Step(c.direction)) << c.entries.size() << " from " << c.from;
        EXPECT_EQ(cursor.GetCursor(), c.expected) << c.entries.size() << " from " << c.from;
    }
}

// The search goes back from the cursor and does not wrap. With {1, 0} and the cursor on 1 it finds
// place 0. A cursor of -1 or an empty list gives index -1 and entry 0, even if later places are
// filled.
TEST_F(ZudaRozudCourse, TheShownEntryIsTheFirstFromTheCursorBackAndNoneForTheCursorMinusOne) {
    const struct {
        std::vector<int> entries;
        int cursor;
        int index;
        int entry;
    } cases[] = {
        {{3}, 0, 0, 3},       {{1, 0}, 1, 0, 1}, {{5, 0, 3}, 0, 0, 5},
        {{5, 0, 3}, 1, 0, 5}, {{}, 0, -1, 0},    {{3, 0, 5}, -1, -1, 0},
    };
    for (const auto& c : cases) {
        ZudaRozudCursor cursor;
        cursor.BuildEntryList(c.entries, 0);
        cursor.SetCursor(c.cursor);
        EXPECT_EQ(cursor.FindShownIndex(), c.index) << c.entries.size() << " at " << c.cursor;
        EXPECT_EQ(cursor.GetCurrentEntry(), c.entry) << c.entries.size() << " at " << c.cursor;
    }
    EXPECT_EQ(ZudaRozudCursor().GetCursorValue(), 0) << "an empty list";
}

TEST_F(ZudaRozudCourse, ACourseWithoutAnyEntryLeavesTheCursorWhereItIs) {
    ZudaRozudCursor cursor;
    // The list has places but no entry, so the saved place 1 is dropped for 0 and a step in either
    // direction has nowhere to go.
    cursor.BuildEntryList({0, 0, 0}, 1);
    EXPECT_EQ(cursor.GetCursor(), 0);
    EXPECT_FALSE(cursor.Step(1));
    EXPECT_FALSE(cursor.Step(-1));
    EXPECT_EQ(cursor.GetCursor(), 0);
    EXPECT_EQ(cursor.GetCurrentEntry(), 0);
    EXPECT_EQ(cursor.FindShownIndex(), -1);
}

TEST_F(ZudaRozudCourse, TheCarouselShowsTheNeighboursAndShiftsWhileItSteps) {
    ZudaRozudCursor cursor;
    cursor.BuildEntryList(0, 0);
    // Five places with the cursor in the middle: around 0 in a course of seven, two back wraps to
    // 5. During Next the window lies one place back, with the 6 just left in the middle, and
    // during Back one place on, with 1 in the middle.
    EXPECT_EQ(cursor.GetCarouselPositions(CarouselPhase::Rest), (std::array{5, 6, 0, 1, 2}));
    EXPECT_EQ(cursor.GetCarouselPositions(CarouselPhase::Next), (std::array{4, 5, 6, 0, 1}));
    EXPECT_EQ(cursor.GetCarouselPositions(CarouselPhase::Back), (std::array{6, 0, 1, 2, 3}));
}

TEST_F(ZudaRozudCourse, TheSavedCursorOfTheCourseIsWhereTheListStarts) {
    ZudaRozudCursor cursor;
    cursor.BuildEntryList(0, 4);
    EXPECT_EQ(cursor.GetCursorValue(), 5);
    // The course has places 0 to 6, so a saved 9 falls back to place 0, which holds entry 1.
    cursor.BuildEntryList(0, 9);
    EXPECT_EQ(cursor.GetCursorValue(), 1) << "a cursor beyond the course";
}

TEST_F(ZudaRozudCourse, AnEntryIsOpenUpToTheLastDifficultyItsPrerequisitesHaveWon) {
    EXPECT_EQ(MusicSelect::GetZudaRozudHighestOpenDifficulty(1), kMxm) << "no prerequisites";
    // Entry 3 needs entries 1 and 2, and neither has been won yet, so not even NOV is open.
    EXPECT_EQ(MusicSelect::GetZudaRozudHighestOpenDifficulty(3), MusicSelect::kNoZudaRozudDifficulty);
    Win(1);
    Win(2);
    EXPECT_EQ(MusicSelect::GetZudaRozudHighestOpenDifficulty(3), kNov);
    EXPECT_EQ(MusicSelect::GetZudaRozudHighestOpenDifficulty(0), MusicSelect::kNoZudaRozudDifficulty);
}

TEST_F(ZudaRozudCourse, AnOpenedEntryIsAnnouncedOnceAndOnlyInItsCourse) {
    EXPECT_THAT(MusicSelect::AnnounceOpenedZudaRozudEntries(0), IsEmpty()) << "entries without prerequisites";
    Win(1);
    Win(2);
    // Asking for another course first must not use up the announcement of entry 3, which the next
    // call still returns and records.
    EXPECT_THAT(MusicSelect::AnnounceOpenedZudaRozudEntries(1), IsEmpty());
    EXPECT_THAT(MusicSelect::AnnounceOpenedZudaRozudEntries(0), ElementsAre(3));
    EXPECT_TRUE(gamedata::PlayerParamListContains(gamedata::ParamRecord::ZudaRozudAnnouncedEntries, 3));
    EXPECT_THAT(MusicSelect::AnnounceOpenedZudaRozudEntries(0), IsEmpty());
}

TEST_F(ZudaRozudCourse, WhatIsLeftOfAnEntryIsItsTotalLessTheDamageDealt) {
    EXPECT_EQ(MusicSelect::GetZudaRozudRemaining(1), 10000);
    // The damage is a player item whose id is the entry number, so 10000 - 2600 leaves 7400.
    ASSERT_TRUE(gamedata::GetPlayerItems().SetItem(gamedata::ItemType::ZudaRozudDamage, 1, 2600));
    EXPECT_EQ(MusicSelect::GetZudaRozudDamageDealt(1), 2600);
    EXPECT_EQ(MusicSelect::GetZudaRozudRemaining(1), 7400);
}

}  // namespace

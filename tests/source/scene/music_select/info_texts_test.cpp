/*
 * Checks the strings of the music information, whose bracketed tags for font, colour and size are
 * part of the expected text, and the plates built from a music's charts. Plain formatters are
 * called with bare numbers. The EX score and plate tests need the two musics that the fixture
 * starts with.
 */
#include <gtest/gtest.h>

#include "gamedata/music/chart_availability.h"
#include "host/zel/time.h"
#include "platform/text/sjis.h"
#include "scene/music_select/info_texts.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicInfoTexts {
namespace {

class InfoTexts : public test::MusicSelectTest {
protected:
    InfoTexts() {
        constexpr int kMaxExScore = 10000;
        // A level of 0 means that the chart is absent: music 1 lacks chart 3 and music 2 lacks
        // chart 0.
        Start(Music(1, "a", {3, 7, 12, 0, 16}, 3, 20200101, kMaxExScore) + Music(2, "b", {0, 7, 12}));
    }
};

TEST(BpmText, ATempoThatChangesShowsBothEnds) {
    // Tempos come in hundredths and lose their fraction: 18050 is 180.5 and shows as 180.
    EXPECT_EQ(FormatBpm(9000, 18050), "[f:11][c:EEFEFF][sz:30][ol:5][olc:0B474C]90 - 180");
    EXPECT_EQ(FormatBpm(12000, 12000), "[f:11][c:EEFEFF][sz:30][ol:5][olc:0B474C]120");
}

TEST(WeeklyText, GivesTheLastDayThenTheHoursThenThatLittleIsLeft) {
    // The year counts from 1900 and the month from 0, so this is noon on 19 January 2026.
    const std::int64_t end = zel_time_from_date({.year = 2026 - 1900, .month = 0, .day = 19, .hour = 12});
    constexpr std::int64_t kHour = 3600;
    const std::string head = "[sz:12]ウィークリースコアアタック開催中! "_sjis;
    EXPECT_EQ(FormatWeeklyText(end, end - 72 * kHour), head + "[sz:13](～2026/01/19)[/sz]"_sjis);
    // Five hours and 59 seconds remain, and the text gives the whole hours.
    EXPECT_EQ(FormatWeeklyText(end, end - 5 * kHour - 59), head + "[sz:13](あと5時間)[/sz]"_sjis);
    // Exactly one hour left already counts as little, and an end that has passed keeps the same
    // text.
    EXPECT_EQ(FormatWeeklyText(end, end - kHour), head + "[sz:13](残りわずか! )[/sz]"_sjis);
    EXPECT_EQ(FormatWeeklyText(end, end + kHour), head + "[sz:13](残りわずか! )[/sz]"_sjis);
}

TEST(InfoTextsRate, TheClearRateIsRoundedToTenths) {
    // The input is in hundredths of a percent and halves go up: 1295 is 12.95 and gives 13.0, 5
    // gives 0.1, 4 gives 0.0.
    const std::pair<std::uint32_t, const char*> cases[] = {{0, "0.0"}, {1295, "13.0"},  {1234, "12.3"},  {5, "0.1"},
                                                           {4, "0.0"}, {9999, "100.0"}, {10000, "100.0"}};
    for (const auto& [hundredths, text] : cases)
        EXPECT_EQ(FormatClearRate(hundredths), text) << hundredths;
}

TEST_F(InfoTexts, NearTheMaximumTheExScoreShowsWhatIsMissing) {
    const MusicInfoEntry& music = *FindMusic(1);
    // The maximum is 10000, so 9800 is exactly 98% and switches to the missing points. One point
    // less is 97.99%, which is cut to 97.9% and not rounded as the clear rate is.
    EXPECT_EQ(FormatExScoreRate(music, 0, 9800), "[f:12][c:FFF000][sz:20]-200");
    EXPECT_EQ(FormatExScoreRate(music, 0, 9799), "[f:12][c:FFFFFF][sz:20]97.9%");
    EXPECT_EQ(FormatExScoreRate(music, 0, 0), "[f:12][c:FFFFFF][sz:20] 0.0%");
}

TEST_F(InfoTexts, TheFourthPlateShowsMaximumWhenThereIsNoFourthTier) {
    const std::array<ChartSlot, kSlotCount> slots = BuildChartSlots(FindMusic(1), false);
    // Slot 3 skips the absent chart 3 and takes chart 4, so a slot index must not be used as a
    // chart index.
    const int charts[] = {0, 1, 2, 4};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(slots[static_cast<std::size_t>(slot)].chart, charts[slot]);
        EXPECT_TRUE(slots[static_cast<std::size_t>(slot)].playable);
    }
    EXPECT_EQ(slots[3].level, 16);
    EXPECT_FALSE(slots[4].present);

    const std::array<ChartSlot, kSlotCount> noNovice = BuildChartSlots(FindMusic(2), false);
    EXPECT_EQ(noNovice[0].chart, 0) << "a missing NOVICE still has its plate";
    EXPECT_FALSE(noNovice[0].present);
    EXPECT_EQ(noNovice[0].level, 0);
    EXPECT_EQ(noNovice[1].level, 7);
}

TEST_F(InfoTexts, ALockedChartShowsItsMarksOutsideASpecialFolder) {
    Record(1, 2).lockFlags = LockFlag::kConditionPending | LockFlag::kForSale;
    Record(1, 4).lockFlags = LockFlag::kOpensAtStage2;
    const std::array<ChartSlot, kSlotCount> slots = BuildChartSlots(FindMusic(1), false);
    EXPECT_TRUE(slots[2].lockOverlay && slots[2].inputOverlay);
    // Slot 3 stands for chart 4 here, the one flagged above.
    EXPECT_TRUE(slots[3].limitOverlay);
    const std::array<ChartSlot, kSlotCount> special = BuildChartSlots(FindMusic(1), true);
    EXPECT_FALSE(special[2].lockOverlay || special[2].inputOverlay || special[3].limitOverlay);
}

}  // namespace
}  // namespace MusicInfoTexts

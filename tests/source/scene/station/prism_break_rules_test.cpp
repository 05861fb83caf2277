#include <gtest/gtest.h>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_settings.h"
#include "scene/station/prism_break/prism_break_panel.h"
#include "scene/station/prism_break/station_prism_break.h"
#include "tests/support/game_data_fixture.h"

namespace {

TEST(PrismBreakAmounts, AddWhatTheGaugeHasRoomForAndKeepTheRest) {
    const struct {
        std::uint32_t experience, energy, maximum, add, rest;
    } cases[] = {
        {900, 30000, 1000, 100, 29900},
        {0, 500, 24000, 500, 0},
        {24000, 300, 24000, 0, 300},
        // A gauge above its maximum shows nothing to add, not a wrapped amount.
        {30000, 300, 24000, 0, 300},
        {4000000000u, 4000000000u, 4294967295u, 294967295u, 3705032705u},
    };
    for (const auto& c : cases) {
        const station::PrismBreakAmounts amounts = station::GetPrismBreakAmounts(c.experience, c.energy, c.maximum);
        EXPECT_EQ(amounts.add, c.add) << c.experience << " " << c.energy;
        EXPECT_EQ(amounts.rest, c.rest) << c.experience << " " << c.energy;
    }
}

TEST(PrismBreakFill, StepsA220thOfTheWayAndNeverPassTheMaximum) {
    EXPECT_EQ(station::GetPrismBreakStep(0, 22000), 100u);
    EXPECT_EQ(station::GetPrismBreakStep(15000, 24000), 40u);
    EXPECT_EQ(station::GetPrismBreakStep(0, 200), 1u);
    EXPECT_EQ(station::GetPrismBreakStep(500, 100), 1u);
    EXPECT_EQ(station::GetPrismBreakStep(0, 4000000000u), 10000u);
    EXPECT_EQ(station::LimitPrismBreakTarget(26000, 24000), 24000u);
    EXPECT_EQ(station::LimitPrismBreakTarget(22000, 24000), 22000u);
}

TEST(PrismBreakNumbers, RollATenthOfTheWayAndTheLastStepsOneAtATime) {
    EXPECT_EQ(station::StepShownValue(0, 1000, 0), 100u);
    EXPECT_EQ(station::StepShownValue(1000, 0, 0), 900u);
    EXPECT_EQ(station::StepShownValue(5, 5, 0), 5u);
    // Within ten, one step every 10 / distance frames.
    EXPECT_EQ(station::StepShownValue(0, 5, 0), 1u);
    EXPECT_EQ(station::StepShownValue(0, 5, 1), 0u);
    EXPECT_EQ(station::StepShownValue(0, 5, 2), 1u);
}

class PrismBreakWithoutArt : public test::GameDataTest {
protected:
    PrismBreakWithoutArt() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    static constexpr int kLastMusic = 1025;

    static gamedata::PrismBreakSummary Event() {
        gamedata::PrismBreakSummary event;
        event.id = 1;
        event.highestPoint = 24000;
        event.musicCount = 3;
        event.slots = {{{87, 8000}, {272, 16000}, {kLastMusic, 24000}}};
        event.nextMusicId = kLastMusic;
        return event;
    }
};

// A break whose art cannot be shown ends at once; a break that completes the event still opens its last music.
TEST_F(PrismBreakWithoutArt, EndsAtOnceAndOpensTheLastMusicOnlyWhenTheEventIsComplete) {
    ASSERT_FALSE(IsChartUnlocked(kLastMusic, gamedata::kChartMaximum));
    CStationPrismBreak halfway;
    halfway.Prepare(Event(), 4000, 20000);
    halfway.Start();
    EXPECT_TRUE(halfway.IsDone());
    EXPECT_EQ(halfway.GetCurrent(), 20000u);
    EXPECT_FALSE(IsChartUnlocked(kLastMusic, gamedata::kChartMaximum));

    CStationPrismBreak complete;
    complete.Prepare(Event(), 20000, 24000);
    complete.Start();
    EXPECT_TRUE(complete.IsDone());
    EXPECT_TRUE(IsChartUnlocked(kLastMusic, gamedata::kChartMaximum));
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, kLastMusic);
}

}  // namespace

#include <gtest/gtest.h>

#include "scene/station/prism_break/prism_break_panel.h"
#include "scene/station/prism_break/station_prism_break.h"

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

}  // namespace

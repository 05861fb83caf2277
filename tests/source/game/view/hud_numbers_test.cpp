/*
 * Pins how the HUD turns raw numbers into what is shown: a score rolling towards its target, a
 * gauge in hundredths and a time in seconds.
 */
#include <gtest/gtest.h>

#include "game/view/hud/panels.h"

namespace Game::Hud {
namespace {

TEST(HudNumbers, ScoreRollsASixthOfTheGapAndLandsExactly) {
    constexpr float kFrame = 1.0f / 60;
    RollingValue score{.target = 1000000};
    score.Roll(kScoreStep, kFrame);
    EXPECT_EQ(score.shown, 166666);

    // A sixth of 1000 would be 166, but the least step of 573 wins: 1000 - 573 = 427. The next
    // step would overshoot and stops on 0; the call after that returns false, since nothing moved.
    score = {.shown = 1000, .target = 0};
    score.Roll(kScoreStep, kFrame);
    EXPECT_EQ(score.shown, 427);
    score.Roll(kScoreStep, kFrame);
    EXPECT_EQ(score.shown, 0);
    EXPECT_FALSE(score.Roll(kScoreStep, kFrame));
}

TEST(HudNumbers, GaugeTextKeepsThreeDigits) {
    const auto format = [](std::int32_t hundredths) {
        std::string text = "what the text held before";
        FormatGaugeText(hundredths, text);
        return text;
    };
    EXPECT_EQ(format(10000), "[f:11][c:FFFFFF][sz:27][ol:2][olc:535353]100");
    // Cut, not rounded: 99.95 must not read as 100.
    EXPECT_TRUE(format(9995).ends_with("]99.[c:D5D5D5][sz:22]9"));
    EXPECT_TRUE(format(957).ends_with("]9.[c:D5D5D5][sz:22]57"));
    EXPECT_TRUE(format(ToGaugeHundredths(0.004f)).ends_with("]0.[c:D5D5D5][sz:22]01"));
    for (const auto& [hundredths, end] :
         {std::pair(100, "]1.[c:D5D5D5][sz:22]00"), {1000, "]10.[c:D5D5D5][sz:22]0"}, {1234, "]12.[c:D5D5D5][sz:22]3"}})
        EXPECT_TRUE(format(hundredths).ends_with(end)) << format(hundredths);
}

TEST(HudNumbers, PremiumTimeStopsAtZero) {
    EXPECT_EQ(FormatPremiumTime(125), "02:05");
    EXPECT_EQ(FormatPremiumTime(-3), "00:00");
}

}  // namespace
}  // namespace Game::Hud

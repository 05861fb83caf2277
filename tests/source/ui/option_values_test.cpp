/*
 * Checks how a turn of the knob becomes an option's new value, how that value is stored in the
 * player's settings, and which options are offered. The calculator tests need no game data and
 * work on plain numbers. The others boot it first, since they read and write the shared settings,
 * credit state and application config.
 */
#include <gtest/gtest.h>

#include "gamedata/credit_state.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/player_options.h"
#include "platform/config.h"
#include "tests/support/game_data_fixture.h"
#include "ui/options/option_values.h"

namespace {

class OptionValues : public test::GameDataTest {
protected:
    OptionValues() { Boot(); }
};

TEST(OptionValueCalculator, LaneSpeedTurnsInTensOnceTheRecentTicksSumPastTwo) {
    ui::OptionValueCalculator calculator;
    // The calculator adds up the ticks of the last six calls. Two ticks of 1 move the speed by 1
    // each, from 500 to 498; the third brings the sum to 3, and the step grows to 10, giving 488.
    calculator.SetWindow(6);
    const ui::OptionBounds bounds{100, 1000};
    int speed = 500;
    // The knob turned right lowers the value, as on the panel's scale.
    speed = calculator.CalcOptionValue(OptionKind::LaneSpeed, speed, bounds, 1);
    speed = calculator.CalcOptionValue(OptionKind::LaneSpeed, speed, bounds, 1);
    EXPECT_EQ(speed, 498) << "a sum of 2 is a slow turn";
    speed = calculator.CalcOptionValue(OptionKind::LaneSpeed, speed, bounds, 1);
    EXPECT_EQ(speed, 488) << "a sum of 3 is a fast one";
    // Six calls without a tick push the old ones out of the window and leave the speed at 488. The
    // next tick of -1 is then slow again and gives 489.
    for (int frame = 0; frame < 6; ++frame)
        speed = calculator.CalcOptionValue(OptionKind::LaneSpeed, speed, bounds, 0);
    EXPECT_EQ(calculator.CalcOptionValue(OptionKind::LaneSpeed, speed, bounds, -1), 489) << "the window has passed";
    // A fast step up from 995 would pass the upper bound of 1000.
    EXPECT_EQ(calculator.CalcOptionValue(OptionKind::LaneSpeed, 995, bounds, -3), 1000) << "clamped";
}

TEST(OptionValueCalculator, SomeOptionsTurnTheOtherWay) {
    ui::OptionValueCalculator calculator;
    const struct {
        OptionKind kind;
        int expected;
    } cases[] = {
        {OptionKind::HeadphoneVolume, 4}, {OptionKind::TimingSound, 4}, {OptionKind::SystemVoice, 4},
        {OptionKind::RandomMirror, 6},    {OptionKind::Target, 6},
    };
    // Starting from 5, a tick of 1 gives 4 for options that fall like the lane speed and 6 for
    // those that rise. All five ticks go to one calculator, yet each case still moves by a single
    // step.
    for (const auto& c : cases)
        EXPECT_EQ(calculator.CalcOptionValue(c.kind, 5, {0, 10}, 1), c.expected) << static_cast<int>(c.kind);
}

TEST_F(OptionValues, TabledOptionsStoreTheirItemsValue) {
    PlayerSettings& settings = gamedata::GetPlayerSettings();
    // The setting holds the item's own value, while the option functions speak of its place in the
    // table: a stored 4 is place 3, and place 0 is stored as 2.
    settings.earlyLateDisplay = 4;
    EXPECT_EQ(ui::GetOptionValue(OptionKind::EarlyLatePosition), 3);
    ASSERT_TRUE(ApplyOptionValue(OptionKind::EarlyLatePosition, 0));
    EXPECT_EQ(settings.earlyLateDisplay, 2u);
    settings.earlyLateDisplay = 7;
    EXPECT_EQ(ui::GetOptionValue(OptionKind::EarlyLatePosition), 0) << "a value outside the table is the first place";

    ASSERT_TRUE(ApplyOptionValue(OptionKind::PremiumChallenge, 1));
    EXPECT_EQ(ui::GetOptionValue(OptionKind::PremiumChallenge), 1);
    EXPECT_FALSE(ApplyOptionValue(OptionKind::LanePreview, 0)) << "the preview panel has nothing to store";
}

TEST_F(OptionValues, TheLanePreviewPanelIsOfferedOnlyWithAPreview) {
    const auto has = [](bool preview) {
        const std::vector<OptionKind> kinds = ui::GetOfferedOptionKinds(preview);
        return std::ranges::count(kinds, OptionKind::LanePreview) > 0;
    };
    EXPECT_TRUE(has(true));
    EXPECT_FALSE(has(false));
    EXPECT_EQ(ui::GetOfferedOptionKinds(true).front(), OptionKind::LaneSpeed);
}

TEST_F(OptionValues, TheScoreStyleIsOfferedWhereverSCriticalsCanBeJudged) {
    const auto offered = [] {
        return std::ranges::count(ui::GetOfferedOptionKinds(false), OptionKind::ScoreStyle) > 0;
    };
    gamedata::GetCreditState().startType = gamedata::StartType::Standard;
    EXPECT_FALSE(offered()) << "not on the older cabinet";
    GetApplicationConfig().SetString("AppMode", "WLK");
    SetSCriticalOption(false);
    EXPECT_TRUE(offered()) << "even while the player has S-criticals off";
    gamedata::GetCreditState().startType = gamedata::StartType::ArenaLight;
    EXPECT_FALSE(offered());
    // A failed EXPECT does not end the test, so this line still runs and WLK is not left set.
    GetApplicationConfig().SetString("AppMode", "QXR");
}

}  // namespace

#include "scene/test_menu/virtual_coin_price_test_menu_scene.h"

#include <gtest/gtest.h>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/zel/time.h"
#include "tests/support/game_data_fixture.h"
#include "ui/pay/pay_kinds.h"

namespace {

using Page = CVirtualCoinPriceTestMenuScene;

class VirtualCoinPricePage : public test::GameDataTest {
protected:
    VirtualCoinPricePage() { Boot(); }
};

// SERVICE REMAIN shows the premium starts left: each play paid with e-money at premium prices takes one until none is
// left, and a play paid with credit or outside the service window none.
TEST_F(VirtualCoinPricePage, ServiceRemainShowsThePremiumStartsLeft) {
    VirtualCoinSettings block;
    block.patterns[0].premiumStart = 1;
    block.patterns[0].serviceLimit = 3;
    // A Thursday morning inside the service window.
    const std::uint32_t morning = zel_time_from_date({.year = 126, .day = 15, .hour = 8});
    gamedata::ResetPremiumStartRemaining(block, morning);
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, gamedata::GameData<CCabinetSettingGameData>().coin, morning));
    EXPECT_EQ(Page::RemainText(PremiumStartRemaining()), "3 PLAY");
    ui::CountPaidPlay(PayKinds::kLightCredit);
    EXPECT_EQ(Page::RemainText(PremiumStartRemaining()), "3 PLAY");
    for (const char* shown : {"2 PLAY", "1 PLAY", "0 PLAY", "0 PLAY"}) {
        ui::CountPaidPlay(PayKinds::kLightVorlix);
        EXPECT_EQ(Page::RemainText(PremiumStartRemaining()), shown);
    }
    // Past the service window the prices are not premium, and the starts left stay.
    const std::uint32_t afternoon = zel_time_from_date({.year = 126, .day = 15, .hour = 14});
    gamedata::ResetPremiumStartRemaining(block, afternoon);
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, gamedata::GameData<CCabinetSettingGameData>().coin, afternoon));
    ui::CountPaidPlay(PayKinds::kLightVorlix);
    EXPECT_EQ(Page::RemainText(PremiumStartRemaining()), "3 PLAY");
}

TEST_F(VirtualCoinPricePage, ServiceRemainWrapsBetweenNoneAndTodaysLimit) {
    constexpr std::uint32_t kMost = VirtualCoinPattern::kMaxServiceLimit;
    const struct {
        int remain, direction;
        std::uint32_t limit;
        int stepped;
    } cases[] = {
        {2, 1, 3, 3}, {3, 1, 3, 0},         {0, -1, 3, 3},         {2, -1, 3, 1},
        {0, 1, 0, 0}, {kMost, 1, kMost, 0}, {0, -1, kMost, kMost},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page::SteppedRemain(c.remain, c.direction, c.limit), c.stepped)
            << c.remain << " " << c.direction << " " << c.limit;
}

// Saving a new limit for today's pattern gives the day that many starts again; a save that leaves it, or that
// changes only another pattern's, keeps what is left.
TEST_F(VirtualCoinPricePage, ServiceRemainStartsAgainFromANewLimitOfTodaysPattern) {
    // A Thursday morning, whose pattern is the second.
    const std::uint32_t thursday = zel_time_from_date({.year = 126, .day = 15, .hour = 8});
    constexpr int kThursday = 4;
    VirtualCoinSettings original;
    original.choices[kThursday] = 1;
    original.patterns[1].serviceLimit = 10;
    const struct {
        int pattern;
        std::uint32_t limit;
        int remain;
    } cases[] = {{1, 4, 4}, {1, 10, 7}, {0, 4, 7}, {2, 4, 7}};
    for (const auto& c : cases) {
        VirtualCoinSettings saved = original;
        saved.patterns[c.pattern].serviceLimit = c.limit;
        EXPECT_EQ(Page::RemainAfterSave(7, saved, original, thursday), c.remain) << c.pattern << " " << c.limit;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/switches/event_params.h"
#include "scene/station/gacha/station_gacha.h"
#include "scene/station/gacha/station_gacha_select.h"
#include "scene/station/gacha/station_gacha_select_panel.h"
#include "scene/station/station_menu.h"
#include "tests/support/game_data_fixture.h"
#include "ui/overlays/system_overlay.h"

namespace {

TEST(StationMenuCursor, StepsOneItemAndSkipsThePrismBreakWhenItIsOff) {
    const CStationMenuCursor withBreak(true);
    const CStationMenuCursor withoutBreak(false);
    const struct {
        const CStationMenuCursor& cursor;
        std::uint32_t from;
        int delta;
        std::uint32_t expected;
    } cases[] = {
        {withBreak, 0, 1, 1},    {withBreak, 2, 1, 0},    {withBreak, 0, -1, 2},    {withBreak, 7, 1, 0},
        {withoutBreak, 0, 1, 2}, {withoutBreak, 2, 1, 0}, {withoutBreak, 0, -1, 2}, {withoutBreak, 2, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cursor.NextIndex(c.from, c.delta), c.expected) << c.from << " " << c.delta;
}

TEST(StationLamps, PickTheKnobIndicationOfBothRowsWhereTheTableHasAName) {
    const struct {
        int row, column;
        bool named;
    } cases[] = {{0, 0, true},  {1, 0, true},  {0, 3, true},   {1, 3, false}, {1, 6, true},
                 {0, 7, false}, {2, 0, false}, {-1, 1, false}, {0, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PickSelectSoundName(c.row, c.column), c.named) << c.row << " " << c.column;
}

TEST(StationTicker, RestsFor240FramesThenSlidesOutIn60) {
    EXPECT_EQ(station::GetTickerSlide(0), 0.0f);
    EXPECT_EQ(station::GetTickerSlide(240), 0.0f);
    EXPECT_GT(station::GetTickerSlide(270), 600.0f);
    EXPECT_LT(station::GetTickerSlide(299), 800.0f);
    EXPECT_NEAR(station::GetTickerSlide(300 + 240), 0.0f, 1e-3);
    EXPECT_NEAR(station::GetTickerSlide(299), station::GetTickerSlide(300 + 299), 1e-3);
}

class StationGachaDraws : public test::GameDataTest {
protected:
    StationGachaDraws() { Boot(); }
};

TEST_F(StationGachaDraws, TheCountStopsAtTheLimitOrAtWhatThePacketsPay) {
    constexpr int kPrice = 300;
    const struct {
        int draws;
        int expected;
    } cases[] = {{25, 10}, {3, 3}, {0, 0}};
    for (const auto& c : cases) {
        gamedata::GetPlayerInfo().gamecoinPacket = static_cast<std::uint32_t>(kPrice * c.draws);
        EXPECT_EQ(station::GetAffordableDraws(station::GetGachaMaxDraws(), kPrice), c.expected) << c.draws;
    }
    // A gacha of no price gives the limit however little the packets hold; one of a single coin, what they hold.
    gamedata::GetPlayerInfo().gamecoinPacket = 3;
    EXPECT_EQ(station::GetAffordableDraws(10, 0), 10);
    EXPECT_EQ(station::GetAffordableDraws(10, 1), 3);
}

TEST_F(StationGachaDraws, EventSixRaisesTheLimitWithinOneToThirty) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"25", 25}, {"30", 30}, {"1", 1}, {"0", 10}, {"31", 10}};
    for (const auto& c : cases) {
        gamedata::ClearEventParams();
        AddEventParam(EventSwitchId::APICAGACHADRAW, c.value);
        EXPECT_EQ(station::GetGachaMaxDraws(), c.expected) << c.value;
    }
    gamedata::GetPlayerInfo().gamecoinPacket = 300 * 25;
    gamedata::ClearEventParams();
    AddEventParam(EventSwitchId::APICAGACHADRAW, "25");
    EXPECT_EQ(station::GetAffordableDraws(station::GetGachaMaxDraws(), 300), 25);
}

TEST(StationGachaLights, TheEndFadesFromFullToDarkOverItsSection) {
    EXPECT_EQ(station::GetGachaEndBrightness(100, 100, 140), 1.0f);
    EXPECT_FLOAT_EQ(station::GetGachaEndBrightness(120, 100, 140), 0.5f);
    EXPECT_EQ(station::GetGachaEndBrightness(140, 100, 140), 0.0f);
    EXPECT_EQ(station::GetGachaEndBrightness(500, 100, 140), 0.0f);
    // A section without frames stays lit rather than dividing by nothing.
    EXPECT_EQ(station::GetGachaEndBrightness(100, 100, 100), 1.0f);
}

}  // namespace

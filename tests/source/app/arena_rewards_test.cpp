/*
 * Pays the arena rewards of one credit at a time and checks the points the player gets. The
 * fixture boots the game data, installs the arena rewards, opens the season and gives the player a
 * card; PaidFor then sets up a credit, runs scene::PayModeRewards and hands back the new balance.
 * Player, credit and season are shared game data, so a test changes them before it calls PaidFor.
 */
#include <gtest/gtest.h>

#include "app/arena_rewards.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "scene/result/total/rewards/mode_rewards.h"
#include "tests/support/game_data_fixture.h"

namespace {

class ArenaRewards : public test::GameDataTest {
protected:
    ArenaRewards() {
        Boot();
        app::InstallArenaModeRewards();
        gamedata::GameData<CArenaInfoGameData>().isOpen = true;
        gamedata::GetPlayerInfo().hasCard = true;
    }
    ~ArenaRewards() override {
        // The rewards are installed outside the fixture object, so they are taken out again here
        // and do not outlive the test.
        scene::SetModeRewards(nullptr);
        GetBattleProgressData()->Reset();
    }

    static int PaidFor(gamedata::StartType start, gamedata::GameMode mode, bool pass) {
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.blasterPassEnable = pass;
        // All three counters start from zero, so the value returned is this payment alone and the
        // other two must equal it.
        player.shopPoint = player.earnedShopPoint = player.creditShopPoint = 0;
        gamedata::GetCreditState().startType = start;
        gamedata::GetCreditState().gameMode = mode;
        scene::PayModeRewards();
        EXPECT_EQ(player.earnedShopPoint, player.shopPoint);
        EXPECT_EQ(player.creditShopPoint, player.shopPoint);
        return player.shopPoint;
    }
};

// The points of a credit: the start type's row, and in a local arena battle the free battle's row after it.
TEST_F(ArenaRewards, ACreditEarnsItsRowsFromThePassOrPlainTable) {
    using gamedata::GameMode;
    using gamedata::StartType;
    const struct {
        StartType start;
        GameMode mode;
        bool pass;
        int expected;
    } cases[] = {
        {StartType::Light, GameMode::Normal, false, 200},
        {StartType::Light, GameMode::Normal, true, 1000},
        {StartType::Standard, GameMode::Normal, false, 240},
        {StartType::Blaster, GameMode::Normal, true, 2000},
        {StartType::ArenaLight, GameMode::ArenaBattle, false, 500},
        {StartType::ArenaStandard, GameMode::ArenaBattle, true, 1200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaidFor(c.start, c.mode, c.pass), c.expected) << static_cast<int>(c.start) << " " << c.pass;
}

TEST_F(ArenaRewards, NothingIsPaidOutsideTheSeasonOrToAGuest) {
    // One condition is broken at a time: a closed season with a card, then an open one without.
    // The same credit pays 240 in the table above.
    gamedata::GameData<CArenaInfoGameData>().isOpen = false;
    EXPECT_EQ(PaidFor(gamedata::StartType::Standard, gamedata::GameMode::Normal, false), 0);
    gamedata::GameData<CArenaInfoGameData>().isOpen = true;
    gamedata::GetPlayerInfo().hasCard = false;
    EXPECT_EQ(PaidFor(gamedata::StartType::Standard, gamedata::GameMode::Normal, false), 0);
}

}  // namespace

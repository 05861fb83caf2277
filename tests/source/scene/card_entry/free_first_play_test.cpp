#include "scene/card_entry/mode_select/free_first_play.h"

#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace {

class FreeFirstPlay : public test::GameDataTest {
protected:
    /// A cabinet that offers the free first play, and a card whose profile has never played.
    void Offer(char region) {
        SetRegion(region);
        Boot();
        gamedata::GameData<CCabinetSettingGameData>().coin.freeFirstPlay = true;
        gamedata::GetPlayerInfo().hasCard = true;
    }
};

// Region J needs no permission; elsewhere the service's permission decides, and region K never offers it.
TEST_F(FreeFirstPlay, ThePermissionOpensItOutsideRegionJ) {
    const struct {
        char region;
        bool permitted;
        bool free;
    } cases[] = {{'J', false, true}, {'A', false, false}, {'A', true, true}, {'U', true, true}, {'K', true, false}};
    for (const auto& c : cases) {
        Offer(c.region);
        gamedata::GetPlayerInfo().firstPlayPermitted = c.permitted;
        EXPECT_EQ(scene::IsFirstPlayFree(), c.free) << c.region << c.permitted;
    }
}

TEST_F(FreeFirstPlay, OnlyAFirstPlayWithACardIsFree) {
    Offer('J');
    gamedata::GetPlayerInfo().playCount = 1;
    EXPECT_FALSE(scene::IsFirstPlayFree());
    gamedata::GetPlayerInfo().playCount = 0;
    gamedata::GetPlayerInfo().hasCard = false;
    EXPECT_FALSE(scene::IsFirstPlayFree());
}

// The permission comes with the profile of the load reply.
TEST_F(FreeFirstPlay, TheLoadReplyCarriesThePermission) {
    Boot();
    for (const int permitted : {1, 0}) {
        gamedata::GameData<CPlayerInfoGameData>().ReadLoadReply(
            Reply(test::Xml({{"result", 0}, {"play_count", 0}, {"first_play_permit", permitted}})));
        EXPECT_EQ(gamedata::GetPlayerInfo().firstPlayPermitted, permitted == 1);
    }
}

}  // namespace

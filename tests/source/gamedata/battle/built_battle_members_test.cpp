#include <gtest/gtest.h>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/crew/crew_table.h"
#include "tests/support/game_data_fixture.h"

namespace {

class BuiltBattleMembers : public test::GameDataTest {
protected:
    BuiltBattleMembers() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(BuiltBattleMembers, EveryCrewOfTheTableCanJoinTheParty) {
    auto& members = gamedata::GameData<CBattleMemberGameData>();
    ASSERT_TRUE(members.BuildMembers());
    int crews = 0;
    for (int id = 0; id < gamedata::kCrewIdCount; ++id) {
        if (!gamedata::FindCrewRow(id, 0))
            continue;
        ++crews;
        EXPECT_NE(members.FindCrewMember(id), nullptr) << id;
        EXPECT_TRUE(members.SetBattleMember(gamedata::BattleSide::Party, 0, id, 0)) << id;
    }
    EXPECT_GT(crews, 1);
}

}  // namespace

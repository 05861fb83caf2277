/*
 * Checks how battle members get their stats from XML rows and player items, and how the bonus rate
 * is computed. The fixture writes both XML files into the sandbox before booting; each test then
 * sets a member directly or changes the player's items and rebuilds, because a changed item shows
 * in the members only after BuildMembers.
 */
#include <gmock/gmock.h>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/battle/story_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;
using testing::ElementsAre;

class BattleMembers : public test::GameDataTest {
protected:
    BattleMembers() {
        // Every row starts with 1000 hp, and the extra fields are appended inside the same info
        // node.
        const auto param = [](int type, int id, const std::string& more = "") {
            return Xml("param", {{"info", Xml({{"type", type}, {"type_id", id}, {"hp", 1000}}) + more}});
        };
        sandbox.Put("/data/others/character_param.xml",
                    Xml({{"character_param_data",
                          param(1, 113, Xml({{"zedica_id", 2}})) + param(1, 4) + param(4, 999) +
                              param(3, 7, Xml({{"hp1", 1000}, {"hp2", 2000}, {"weak_id", "3,12 7-2"}}))}}));
        sandbox.Put(
            "/data/others/zedizoz_card.xml",
            "<zedizoz_card_data><card id='1'><info><hp>100</hp></info></card><card id='2'/></zedizoz_card_data>");
        Boot();
    }

    static CBattleMemberGameData& Members() { return gamedata::GameData<CBattleMemberGameData>(); }
};

TEST_F(BattleMembers, ACrewGrowsWithItsExperienceUpToItsCap) {
    ASSERT_TRUE(Members().SetBattleMember(gamedata::BattleSide::Party, 0, 113, 0));
    BattleMember& crew = *Members().GetParty()[0];
    // The pairs straddle level bounds: 33 is still level 1, 34 is level 2. The 278 stands last,
    // out of order, because the hp check after the loop reads the level 5 status it leaves.
    for (const auto& [exp, level] : {std::pair{-5, 1}, {33, 1}, {34, 2}, {1099, 9}, {1100, 10}, {5000, 10}, {278, 5}}) {
        crew.SetExp(exp);
        EXPECT_EQ(crew.level, level) << exp;
    }
    EXPECT_EQ(crew.status.hp, 1183);

    gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewExp, 4, 500);
    Members().BuildMembers();
    // The 500 experience from the item is not applied while the crew member is unowned. Clearing
    // story entry 20 makes SetExp take effect without another rebuild.
    BattleMember& unowned = *Members().FindCrewMember(4);
    EXPECT_EQ(unowned.exp, 0);
    EXPECT_EQ(unowned.status.hp, 0);
    gamedata::GameData<CStoryGameData>().GetEntry(20).clearCount = 1;
    unowned.SetExp(5000);
    EXPECT_EQ(unowned.status.hp, 1732);
}

TEST_F(BattleMembers, AnOpponentScalesAllItsPhases) {
    EXPECT_FALSE(Members().SetBattleMember(gamedata::BattleSide::Opponent, 5, 7, 10));
    ASSERT_TRUE(Members().SetBattleMember(gamedata::BattleSide::Opponent, 0, 7, 10));
    const BattleMember& opponent = Members().GetOpponent();
    EXPECT_EQ(opponent.hpMax, 2000);
    // Level 10 doubles the values of the row, so hp2 goes from 2000 to 4000.
    EXPECT_THAT(opponent.hpPhases, ElementsAre(2000, 4000, 2000, 0));
    // Comma, space and hyphen all separate ids, so "7-2" gives 7 and 2, and the next slot stays 0.
    EXPECT_THAT(std::vector(opponent.weakIds.begin(), opponent.weakIds.begin() + 5), ElementsAre(3, 12, 7, 2, 0));
}

TEST_F(BattleMembers, ACardRanksByItsCopiesUnlessItIsACharacters) {
    gamedata::GetPlayerItems().SetItem(gamedata::ItemType::ZedizozCard, 1, 25);
    Members().BuildMembers();
    EXPECT_EQ(Members().GetCardMembers()[1].status.hp, 190);
    EXPECT_EQ(Members().GetCardMembers()[2].type, gamedata::BattleMemberType::Empty);
    // The row is found, yet its status stays at the default despite the 1000 hp.
    EXPECT_EQ(Members().FindParam(gamedata::BattleMemberType::ZedizozCard, 999)->status, gamedata::BattleStatus());
}

TEST(BonusRate, RisesWithTheScoreOnlyOnceTheFirstValueIsFull) {
    EXPECT_FLOAT_EQ(CalcBonusRate(-1.0f, 1.0f, 10000000), 0.5f);
    // Half of the first value adds 0.1 to the base of 0.5; the full second value and score add
    // nothing yet.
    EXPECT_FLOAT_EQ(CalcBonusRate(0.5f, 1.0f, 10000000), 0.6f);
    EXPECT_FLOAT_EQ(CalcBonusRate(1.0f, 0.0f, 9000000), 0.745f);
    EXPECT_FLOAT_EQ(CalcBonusRate(1.0f, 1.0f, 9500000), 0.895f);
    EXPECT_FLOAT_EQ(CalcBonusRate(2.0f, 2.0f, 0xFFFFFFFF), 1.0f);
}

}  // namespace

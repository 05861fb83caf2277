/*
 * Checks the HUD setup that a world description gives and the layout that ChooseHudMode picks from
 * it. Battle() supplies a description of a given matching kind, and the tests change its fields to
 * see which of them decide the layout, the player and the teams.
 */
#include <gtest/gtest.h>

#include "game/world/play/hud_setup_builder.h"
#include "game/world/world_desc.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/registry.h"

namespace {

class HudSetupOfABattle : public ::testing::Test {
protected:
    // The registry is made anew before a test and destroyed after it, so nothing that one test
    // loads reaches the next.
    HudSetupOfABattle() { CreateGameDataRegistry(); }
    ~HudSetupOfABattle() override { gamedata::DestroyGameDataRegistry(); }

    static Game::GameWorldDesc Battle(ArenaMatchingMode kind) {
        Game::GameWorldDesc desc;
        desc.battle = true;
        desc.battleKind = static_cast<int>(kind);
        // The own slot stands second in battleSlots, so the expected order of the teams, 2 and
        // then 1, shows that the own player leads whatever the list's order.
        desc.ownBattleSlot = 2;
        desc.battleSlots = {1, 2};
        return desc;
    }
};

TEST_F(HudSetupOfABattle, ASingleBattleIsALeagueMatchOfOneAgainstOne) {
    for (const ArenaMatchingMode kind :
         {ArenaMatchingMode::SingleFree, ArenaMatchingMode::SingleRank, ArenaMatchingMode::SingleUltimate}) {
        const Game::HudSetup setup = Game::MakeHudSetup(Battle(kind));
        EXPECT_EQ(Game::ChooseHudMode(setup), Game::GameHudMode::LeagueSingle);
        EXPECT_TRUE(setup.leaguePlay);
        EXPECT_EQ(setup.playerId, 2);
        EXPECT_EQ(setup.teams[0].playerIds, std::vector<std::int32_t>{2});
        EXPECT_EQ(setup.teams[1].playerIds, std::vector<std::int32_t>{1});
        EXPECT_EQ(setup.teams[0].colour, 0xFF35EEFFu);
        EXPECT_EQ(setup.teams[1].colour, 0xFFFF1CCFu);
    }
    // The teams take the colours of the description's two battle members.
    Game::GameWorldDesc coloured = Battle(ArenaMatchingMode::SingleFree);
    coloured.battleMemberColours = {0xFF102030, 0xFF405060};
    const Game::HudSetup setup = Game::MakeHudSetup(coloured);
    EXPECT_EQ(setup.teams[0].colour, 0xFF102030u);
    EXPECT_EQ(setup.teams[1].colour, 0xFF405060u);
}

TEST_F(HudSetupOfABattle, OtherPlaysKeepTheNormalLayout) {
    // Still a single battle by its kind and slots, so the cleared flag alone must bring back the
    // normal layout.
    Game::GameWorldDesc notBattle = Battle(ArenaMatchingMode::SingleFree);
    notBattle.battle = false;
    for (const Game::GameWorldDesc& desc : {Battle(ArenaMatchingMode::ArenaFree),
                                            Battle(ArenaMatchingMode::MegamixRank), notBattle, Game::GameWorldDesc{}}) {
        const Game::HudSetup setup = Game::MakeHudSetup(desc);
        EXPECT_EQ(Game::ChooseHudMode(setup), Game::GameHudMode::Normal);
        EXPECT_FALSE(setup.leaguePlay);
        EXPECT_FALSE(setup.playerId);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <utility>

#include "game/world/megamix/megamix_param.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/player_params.h"
#include "gamedata/rules/game_music_data.h"
#include "tests/support/game_data_fixture.h"

namespace Game {
namespace {

/// The slots of a local matching as a test sets them.
class SeatedMatching final : public gamedata::IBattleMatchingSource {
public:
    gamedata::BattleMatching GetMatching(bool) const override { return matching; }

    gamedata::BattleMatching matching;
};

class MegamixRival : public test::GameDataTest {
protected:
    MegamixRival() {
        Boot();
        gamedata::SetBattleMatchingSource(&m_source);
        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        GetBattleProgressData()->requestedKind = ArenaMatchingMode::MegamixLocal;
    }
    ~MegamixRival() override {
        gamedata::SetBattleMatchingSource(nullptr);
        GetBattleProgressData()->Reset();
    }

    /// The name on the rival's panel of a battle between these two slots, seen from the first. Without the rival's
    /// deck, the stage holds the own deck alone.
    std::string RivalName(int ownSlot, int rivalSlot, bool rivalDeck = true) {
        EXPECT_TRUE(GetBattleProgressData()->Start(ownSlot, 1, {ownSlot, rivalSlot}, 1));
        GameMusicData stage;
        stage.candidates = {{ownSlot, {{87, 1}}}};
        if (rivalDeck)
            stage.candidates[rivalSlot] = {{90, 1}};
        return MakeMegamixBattleParam(stage).players[1].name;
    }

    SeatedMatching m_source;
};

// The rival's panel names the player whom the matching seated there: a rival whose cabinet has since left keeps the
// name that it played under, and a seat that nobody took is the computer's player, "PLAYER" and the seat's number.
TEST_F(MegamixRival, IsNamedAsTheMatchingSeatedItEvenAfterItsCabinetLeft) {
    const struct {
        bool present, joined;
        int ownSlot, rivalSlot;
        const char* expected;
    } cases[] = {
        {true, true, 0, 1, "INKWELL"},   {true, false, 0, 1, "INKWELL"}, {false, false, 0, 1, "PLAYER2"},
        {false, false, 1, 0, "PLAYER1"}, {true, true, 1, 0, "INKWELL"},  {false, false, 0, 3, "PLAYER4"},
    };
    for (const auto& c : cases) {
        m_source.matching = {};
        gamedata::BattleMatching::Member& seat = m_source.matching.members[c.rivalSlot];
        seat.record.present = c.present;
        seat.record.name = c.present ? "INKWELL" : "";
        seat.joined = c.joined;
        EXPECT_EQ(RivalName(c.ownSlot, c.rivalSlot), c.expected)
            << c.present << c.joined << " seen from slot " << c.ownSlot << " against " << c.rivalSlot;
    }
}

// A stage that holds no other deck than the player's own faces the computer's player in the other of the first two
// seats, even where the matching seated somebody.
TEST_F(MegamixRival, WithoutARivalDeckIsTheComputerInTheOtherOfTheFirstTwoSeats) {
    for (const auto& [ownSlot, expected] : {std::pair{0, "PLAYER2"}, std::pair{1, "PLAYER1"}}) {
        m_source.matching = {};
        m_source.matching.members[1 - ownSlot].record = {.present = true, .name = "INKWELL"};
        EXPECT_EQ(RivalName(ownSlot, 1 - ownSlot, false), expected) << "seen from slot " << ownSlot;
    }
}

// The battle plays the generated track, with the player's own panel on the left, and takes the cards by buttons only
// where the player's option says so.
TEST_F(MegamixRival, PlaysTheGeneratedTrackWithTheOwnPanelAndTheButtonsOption) {
    ASSERT_TRUE(GetBattleProgressData()->Start(0, 1, {0, 1}, 1));
    GameMusicData stage;
    stage.candidates = {{0, {{87, 1}}}, {1, {{90, 2}}}};
    for (const auto& [option, byButtons] : {std::pair{2, true}, std::pair{1, false}, std::pair{0, false}}) {
        gamedata::SetPlayerParam(gamedata::Param::MegamixSelectByButtons, option);
        const MegamixBattleParam param = MakeMegamixBattleParam(stage);
        EXPECT_EQ(param.selectByButtons, byButtons) << "option " << option;
        EXPECT_TRUE(param.desc.generatedTrack);
        EXPECT_EQ(param.players[0].name, param.desc.player.name);
        EXPECT_FALSE(param.players[0].name.empty());
    }
}

}  // namespace
}  // namespace Game

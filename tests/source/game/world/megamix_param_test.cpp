#include <gtest/gtest.h>

#include "game/world/megamix/megamix_param.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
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

    /// The name on the rival's panel of a battle between these two slots, seen from the first.
    std::string RivalName(int ownSlot, int rivalSlot) {
        EXPECT_TRUE(GetBattleProgressData()->Start(ownSlot, 1, {ownSlot, rivalSlot}, 1));
        GameMusicData stage;
        stage.candidates = {{ownSlot, {{87, 1}}}, {rivalSlot, {{90, 1}}}};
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

}  // namespace
}  // namespace Game

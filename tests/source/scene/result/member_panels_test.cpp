/*
 * Checks which crew id a member's panel gets in and out of a battle, and how a location's text
 * gains a mark from its high score rank. The battle cases put a stub matching source in place and
 * then change the game mode and the requested kind in shared game data, so each expectation rests
 * on the state set just before it. The location cases call a formatter without any fixture.
 */
#include <gtest/gtest.h>

#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "platform/text/sjis.h"
#include "scene/result/standard/member_widgets.h"
#include "scene/result/standard/player_panels_view.h"
#include "tests/support/game_data_fixture.h"

namespace {

/// Slot 2 has joined the local matching only.
class LocalOnly final : public gamedata::IBattleMatchingSource {
public:
    gamedata::BattleMatching GetMatching(bool local) const override {
        gamedata::BattleMatching matching;
        matching.members[2].joined = local;
        return matching;
    }
};

class MemberPanels : public test::GameDataTest {
protected:
    // The source is handed over as a bare pointer to a member of this fixture, so the destructor
    // has to withdraw it while m_source still exists.
    MemberPanels() { gamedata::SetBattleMatchingSource(&m_source); }
    ~MemberPanels() override {
        gamedata::SetBattleMatchingSource(nullptr);
        GetBattleProgressData()->Reset();
    }

    // Crew 14 is the member's own: a test that gets 14 back sees it passed through, and nullopt
    // means that a computer's crew stands in for it.
    static PartnerEntry Member(std::uint32_t slot) {
        PartnerEntry partner;
        partner.memberId = slot;
        partner.display.crewId = 14;
        return partner;
    }

    LocalOnly m_source;
};

TEST_F(MemberPanels, ABattleShowsAComputersCrewForWhoeverDidNotJoin) {
    gamedata::GetCreditState().gameMode = gamedata::GameMode::ArenaBattle;
    GetBattleProgressData()->requestedKind = ArenaMatchingMode::ArenaLocal;
    ASSERT_TRUE(GetBattleProgressData()->Start(0, 1, {0, 2}, 1));
    EXPECT_EQ(scene::GetMemberCrewId(Member(2)), 14) << "a local battle asks the local matching";
    EXPECT_EQ(scene::GetMemberCrewId(Member(3)), std::nullopt);
    EXPECT_EQ(scene::GetMemberCrewId(Member(7)), std::nullopt) << "a slot beyond the matching is a computer";

    // The members and the start are the same as before; only the kind differs, and that alone
    // turns slot 2 from joined into not joined.
    GetBattleProgressData()->requestedKind = ArenaMatchingMode::ArenaFree;
    ASSERT_TRUE(GetBattleProgressData()->Start(0, 1, {0, 2}, 1));
    EXPECT_EQ(scene::GetMemberCrewId(Member(2)), std::nullopt) << "an online battle asks the online matching";

    gamedata::GetCreditState().gameMode = gamedata::GameMode::Friend;
    EXPECT_EQ(scene::GetMemberCrewId(Member(3)), 14) << "outside a battle every member shows its own crew";
}

TEST(MemberPanel, ALocationCarriesTheMarkOfItsHighScoreRank) {
    EXPECT_EQ(scene::FormatMemberLocation("Old Mill", 2), std::string("Old Mill") + "[c:FF7F27]★★[/c]"_sjis);
    EXPECT_EQ(scene::FormatMemberLocation("Old Mill", 9), "Old Mill[c:7F00FF]***[/c]");
    EXPECT_EQ(scene::FormatMemberLocation("Old Mill", 0), "Old Mill");
    EXPECT_EQ(scene::FormatMemberLocation("Old Mill", 10), "Old Mill") << "no mark beyond the ninth rank";
    // The name's opening bracket is doubled so that it prints literally, while the mark is added
    // after that escape and keeps its working colour tags.
    EXPECT_EQ(scene::FormatMemberLocation("[sz:90]Mill", 2), std::string("[[sz:90]Mill") + "[c:FF7F27]★★[/c]"_sjis)
        << "a shop's name from the service is shown as it reads, never as markup";
}

}  // namespace

/*
 * Checks the crew table, and the battle members made from it, against the sandbox's built data.
 * The fixture boots in its constructor, so both bodies start with the data loaded. One test seats
 * the crews it finds in the party; the other tallies rows, kinds and models, looks for the files
 * they name and compares the tallies with fixed totals, which have to change along with the crew
 * data.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/crew/crew_table.h"
#include "platform/files.h"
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
        // Ids may have gaps, so one without a row for costume 0 is skipped, not failed.
        if (!gamedata::FindCrewRow(id, 0))
            continue;
        ++crews;
        EXPECT_NE(members.FindCrewMember(id), nullptr) << id;
        EXPECT_TRUE(members.SetBattleMember(gamedata::BattleSide::Party, 0, id, 0)) << id;
    }
    // With an empty table the loop would check nothing and still pass.
    EXPECT_GT(crews, 1);
}

TEST_F(BuiltBattleMembers, TheCrewTableHasEveryCrewWithItsPicturesAndModels) {
    std::map<gamedata::CrewKind, int> kinds;
    std::set<int> ids;
    std::map<int, int> modelUses;
    int rows = 0;
    for (int id = gamedata::kFavouriteRandomCrew; id < gamedata::kCrewIdCount; ++id) {
        for (int costume = 0; costume < gamedata::kCostumeCount; ++costume) {
            const CrewData* row = gamedata::FindCrewRow(id, costume);
            if (!row)
                continue;
            ++rows;
            ids.insert(id);
            ++kinds[row->kind];
            for (const int model : row->live2dModels)
                ++modelUses[model];
            for (const std::string& package : {row->package, row->matchingPackage})
                EXPECT_TRUE(package.empty() || FileExists("/data/graphics/" + package)) << id << " " << package;
            const std::string icon = "/data/graphics/crew_icon/" + row->iconFile + ".png";
            EXPECT_TRUE(row->iconFile.empty() || FileExists(icon)) << id;
            const std::string& illustration = gamedata::GetResultIllustrationPackage(row->resultIllustration);
            EXPECT_TRUE(!row->resultIllustration || FileExists("/data/graphics/" + illustration)) << id;
        }
    }
    // 171 rows over 163 ids leave 8 rows that are further costumes of crews already counted; the
    // kinds below add up to the same 171 (14 + 100 + 57).
    EXPECT_EQ(rows, 171);
    EXPECT_EQ(ids.size(), 163u);
    EXPECT_FALSE(ids.contains(9));
    // The special rows are navigators too; the default crew's has its own model here.
    EXPECT_EQ(kinds, (std::map<gamedata::CrewKind, int>{{gamedata::CrewKind::ModelOnly, 14},
                                                        {gamedata::CrewKind::Navigator, 47 + 51 + 2},
                                                        {gamedata::CrewKind::IconOnly, 57}}));
    // 69 different models, the lowest 1 and the highest 69, together prove that no number in
    // between is unused.
    EXPECT_EQ(modelUses.size(), 69u);
    EXPECT_EQ(modelUses.begin()->first, 1);
    EXPECT_EQ(modelUses.rbegin()->first, 69);
    EXPECT_EQ(GetDefaultDisabledCrewIds().size(), 11u);
}

}  // namespace

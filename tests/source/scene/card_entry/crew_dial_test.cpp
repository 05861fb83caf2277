#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "gamedata/crew/crew_queries.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/switches/event_params.h"
#include "scene/card_entry/my_room/crew_select.h"
#include "tests/support/game_data_fixture.h"

namespace {

constexpr int kLastCrew = 164;
constexpr std::uint32_t kAllCostumes = 7;

class CrewDial : public test::GameDataTest {
protected:
    CrewDial() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    /// The player owns every crew of the table, in every costume.
    static void OwnEveryCrew() {
        for (int crew = 1; crew <= kLastCrew; ++crew)
            gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Crew, crew, kAllCostumes);
    }

    static int SortKey(int crew) { return gamedata::FindCrewRow(crew, 0)->sortGroup; }
};

// Crews that only lend a model or an icon are owned like the others but never come to the dial.
TEST_F(CrewDial, ListsOnlyNavigatorsInTheirSortOrder) {
    OwnEveryCrew();
    const std::vector<int> crews = ListDialCrews();
    ASSERT_FALSE(crews.empty());
    int unlisted = 0;
    for (int crew = 1; crew <= kLastCrew; ++crew) {
        const CrewData* row = gamedata::FindCrewRow(crew, 0);
        if (!row)
            continue;
        const bool listed = std::ranges::find(crews, crew) != crews.end();
        const bool navigator = row->kind == gamedata::CrewKind::Navigator;
        EXPECT_EQ(listed, navigator && (crew == gamedata::kDefaultCrew || IsCrewSelectable(crew))) << crew;
        unlisted += IsCrewSelectable(crew) && !navigator ? 1 : 0;
    }
    EXPECT_GT(unlisted, 0) << "the table should hold owned crews that are no navigator";
    EXPECT_TRUE(std::ranges::is_sorted(crews, {}, [](int crew) { return std::pair{SortKey(crew), crew}; }));
}

// The shuffle entry takes the place that its own row's sort key gives it, not the dial's first place.
TEST_F(CrewDial, TheShuffleEntryIsSortedByItsOwnKey) {
    EXPECT_EQ(std::ranges::count(ListDialCrews(), scene::kShuffleCrew), 0);
    AddEventParam(EventSwitchId::FAVORITE_CREW_ENABLE, "");
    OwnEveryCrew();
    const std::vector<int> crews = ListDialCrews();
    const auto shuffle = std::ranges::find(crews, scene::kShuffleCrew);
    ASSERT_NE(shuffle, crews.end());
    EXPECT_NE(shuffle, crews.begin());
    EXPECT_TRUE(std::ranges::is_sorted(crews, {}, [](int crew) { return std::pair{SortKey(crew), crew}; }));
}

// The decide stores the crew at the cursor at once, not only after the picker has closed.
TEST_F(CrewDial, TheDecideStoresTheCrewAtTheCursor) {
    OwnEveryCrew();
    const std::vector<int> crews = ListDialCrews();
    ASSERT_GT(crews.size(), 1u);
    const int chosen = crews[1];
    gamedata::SetPlayerParam(gamedata::Param::SelectedCrew, chosen);
    CCharacterSelect picker(nullptr);
    picker.Create();
    ASSERT_EQ(picker.GetCursorCrew(), chosen);
    gamedata::SetPlayerParam(gamedata::Param::SelectedCrew, crews[0]);
    picker.Decide();
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::SelectedCrew), chosen);
}

}  // namespace

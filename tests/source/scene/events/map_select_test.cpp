#include <gtest/gtest.h>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/format.h"
#include "scene/events/adventure/map_card_pictures.h"
#include "scene/events/adventure/map_select_parts.h"
#include "tests/support/game_data_fixture.h"

// The adventure map select's lists, cursor and first map, over the data set's maps.

namespace {

using namespace PawletAdventure;
using Kind = MapSelectEntryKind;
using Entries = std::vector<MapSelectEntry>;

constexpr int kFirstWeek = 1767225600;
constexpr int kSecondWeek = 1767830400;
constexpr int kThirdWeek = 1768435200;

class MapSelect : public test::GameDataTest {
protected:
    MapSelect() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::GetPlayerInfo().hasCard = true;
    }

    void Distribute(std::initializer_list<std::pair<std::string, int>> distributions) {
        std::string infos;
        for (const auto& [maps, time] : distributions)
            infos += test::Xml("info", {{"extend_type", 20}, {"param_num_2", time}, {"param_str_1", maps}});
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(test::Xml({{"extend", infos}})));
        BuildActiveMaps();
    }

    static void Clear(int mapId) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(mapId), 1);
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(mapId), GetGoalMasu(mapId));
    }
};

TEST_F(MapSelect, AnUnknownMapIdIsLeftOutOfTheDistribution) {
    Distribute({{"2,3,99", kFirstWeek}});
    EXPECT_EQ(GetActiveMapIds(), (std::vector<int>{2, 3}));
    const MapSelectLists lists = CollectMapSelectLists();
    EXPECT_EQ(lists.selectableMapIds, (std::vector<int>{2}));
    EXPECT_EQ(lists.groupIds, (std::set<int>{0}));
    EXPECT_EQ(BuildMapSelectEntries(lists, kNoGroup), (Entries{{kNoMap, Kind::Exit}, {0, Kind::Group}}));
    EXPECT_EQ(BuildMapSelectEntries(lists, 0), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
}

TEST_F(MapSelect, TheTopLevelHasOneWayOutBeforeTheMapsAndGroupsInTheOrderOfTheirDistribution) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}, {"12,15", kSecondWeek}});
    const MapSelectLists lists = CollectMapSelectLists();
    EXPECT_EQ(BuildMapSelectEntries(lists, kNoGroup), (Entries{{kNoMap, Kind::Exit},
                                                               {0, Kind::Map},
                                                               {0, Kind::Group},
                                                               {1, Kind::Group},
                                                               {2, Kind::Group},
                                                               {3, Kind::Group}}))
        << "the endless map is listed only while nothing else is left";
    for (const int group : {kNoGroup, 0, 2}) {
        const Entries entries = BuildMapSelectEntries(lists, group);
        EXPECT_EQ(std::ranges::count_if(entries, [](auto& e) { return e.kind == Kind::Exit || e.kind == Kind::Back; }),
                  1);
        EXPECT_EQ(FindEntryCursor(entries, kNoGroup, kNoMap), 1) << "the first map or group";
    }
    const Entries top = BuildMapSelectEntries(lists, kNoGroup);
    EXPECT_EQ(FindEntryCursor(top, 2, 2), 4) << "a group before the map";
    EXPECT_EQ(FindEntryCursor(BuildMapSelectEntries(lists, 0), kNoGroup, 3), 2);
    EXPECT_EQ(FindEntryCursor({{kNoMap, Kind::Exit}}, kNoGroup, kNoMap), 0) << "nothing but the way out";
    // Within a group too, a map distributed earlier comes first, whatever its id.
    Distribute({{"3", kFirstWeek}, {"2", kSecondWeek}});
    EXPECT_EQ(BuildMapSelectEntries(CollectMapSelectLists(), 0),
              (Entries{{kNoMap, Kind::Back}, {3, Kind::Map}, {2, Kind::Map}}));
}

TEST_F(MapSelect, EveryCardAndStripPictureOfEveryLevelIsReadAhead) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}, {"12,15", kSecondWeek}});
    Clear(0);
    const MapSelectLists lists = CollectMapSelectLists();
    const std::vector<std::string> names = ListMapCardPictureNames(lists);
    const auto listed = [&](const std::string& name) { return std::ranges::find(names, name) != names.end(); };
    std::vector<int> levels{kNoGroup};
    levels.insert(levels.end(), lists.groupIds.begin(), lists.groupIds.end());
    for (const int level : levels) {
        for (const MapSelectEntry& entry : BuildMapSelectEntries(lists, level)) {
            EXPECT_TRUE(listed(GetEntryPictureName(entry))) << GetEntryPictureName(entry);
            if (entry.kind != Kind::Group)
                continue;
            for (const int map : GetActiveMapsInGroup(entry.id))
                EXPECT_TRUE(listed(GetEntryPictureName({map, Kind::Map}))) << "strip of group " << entry.id;
        }
    }
}

TEST_F(MapSelect, WithFxTheCursorSkipsWhatIsDoneInOnePassRoundTheList) {
    Distribute({{"2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(3), 1);
    Clear(2);
    const Entries group = BuildMapSelectEntries(CollectMapSelectLists(), 0);
    ASSERT_EQ(group, (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    EXPECT_EQ(FindNextEntry(group, 0, 1, true), 2) << "map 2 has nothing left";
    EXPECT_EQ(FindNextEntry(group, 2, 1, true), 0);
    EXPECT_EQ(FindNextEntry(group, 0, -1, true), 2);
    EXPECT_EQ(FindNextEntry(group, 0, 1, false), 1);
    EXPECT_EQ(FindNextEntry(group, 0, -1, false), 2) << "wraps";
    const Entries cleared{{2, Kind::Map}};
    EXPECT_EQ(FindNextEntry(cleared, 0, 1, true), 0) << "nothing qualifies: the cursor stays";
    EXPECT_EQ(FindNextEntry({}, 3, 1, true), 3);
    const Entries mixed{{kNoMap, Kind::Back}, {3, Kind::Map}, {2, Kind::Map}, {9, Kind::Map}};
    EXPECT_EQ(FindNextEntry(mixed, 1, 1, true), 3) << "on past map 2";
    EXPECT_EQ(FindNextEntry(mixed, 3, -1, true), 1) << "back past map 2";
}

TEST_F(MapSelect, TheFirstMapIsTheFurthestWalkedElseTheNewest) {
    Distribute({{"0,1,2,9", kFirstWeek}, {"15,12,19", kSecondWeek}});
    const std::vector<int> selectable = CollectMapSelectLists().selectableMapIds;
    EXPECT_EQ(ChooseInitialMap(1, selectable), 12) << "the smallest id of the newest";
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(9), 10);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), 10);
    EXPECT_EQ(ChooseInitialMap(1, selectable), 2) << "10 of 50 is further than 10 of 100";
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(0), 9);
    EXPECT_EQ(ChooseInitialMap(1, selectable), 2) << "the daily map is never the furthest";
    EXPECT_EQ(ChooseInitialMap(1, {}), kNoMap);
}

// A map that the player has finished once keeps the map select in its group, where the first map opens; a map never
// finished, or the long loop, opens the whole list. The furthest walked is the furthest, wherever it stands in the
// list.
TEST_F(MapSelect, TheFirstMapStaysInTheGroupOfAMapFinishedOnce) {
    Distribute({{"2,3,9,10", kFirstWeek}, {"12,13", kSecondWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(9), 10);
    EXPECT_EQ(ChooseInitialMap(3, CollectMapSelectLists().selectableMapIds), 9) << "map 3 was never finished";
    Clear(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(3), 1);
    EXPECT_EQ(ChooseInitialMap(2, CollectMapSelectLists().selectableMapIds), 3) << "the group of map 2";
}

// With nothing walked, the first map is the newest of all the maps; a group that lacks it opens on its first map,
// not on the newest of its own.
TEST_F(MapSelect, AGroupWithoutTheNewestMapOfAllOpensOnItsFirstMap) {
    Distribute({{"2,3,9,10", kFirstWeek}, {"4", kSecondWeek}, {"12,13", kThirdWeek}});
    Clear(2);
    for (const int map : {3, 4})
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(map), 1);
    const std::vector<int> selectable = CollectMapSelectLists().selectableMapIds;
    ASSERT_EQ(std::ranges::count_if(selectable, [](int id) { return id == 3 || id == 4; }), 2);
    const struct {
        int currentMapId;
        int chosen;
        const char* why;
    } cases[] = {
        {2, 3, "the group of map 2 lacks the newest; map 4 is newer in it but not the first"},
        {9, 12, "map 9 was never finished: the newest of all, the smallest id"},
    };
    for (const auto& [current, chosen, why] : cases)
        EXPECT_EQ(ChooseInitialMap(current, selectable), chosen) << why;
}

TEST_F(MapSelect, GroupsCountAsClearedWhenEveryDistributedMapOfThemIs) {
    Distribute({{"2,3", kFirstWeek}});
    EXPECT_FALSE(AreAllGroupMapsCleared(0));
    Clear(2);
    Clear(3);
    EXPECT_TRUE(AreAllGroupMapsCleared(0));
    EXPECT_EQ(CollectMapSelectLists().groupIds, std::set<int>{0}) << "a group of finished maps is still listed";
    // With nothing else left the long loop is listed, at the top only.
    Distribute({{"1,2,3", kFirstWeek}});
    const MapSelectLists lists = CollectMapSelectLists();
    ASSERT_EQ(lists.selectableMapIds, std::vector<int>{kLongLoopMap});
    EXPECT_EQ(BuildMapSelectEntries(lists, 0), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    EXPECT_TRUE(AreAllGroupMapsCleared(5)) << "nothing of it is distributed";
}

// The detail panel lists the missions of an open map until it is finished, each row with its progress; of the daily
// map while it has rewards to give, and of the long loop always.
TEST_F(MapSelect, TheDetailListsTheMissionsOfAnOpenMapUntilItIsFinished) {
    Distribute({{"0,1,2,3", kFirstWeek}});
    const std::vector<MissionLine> open = BuildMissionLines(2);
    ASSERT_FALSE(open.empty());
    const std::vector<Mission> missions = GetMapMissionList(2);
    EXPECT_EQ(open.size(), std::min(missions.size(), static_cast<std::size_t>(kMissionSlotCount)));
    const Mission& first = missions.front();
    EXPECT_TRUE(open.front().text.ends_with(FormatString(" (0 / %d)", first.targetCount))) << open.front().text;
    EXPECT_TRUE(BuildMissionLines(3).empty()) << "still locked";
    EXPECT_FALSE(BuildMissionLines(0).empty());
    EXPECT_FALSE(BuildMissionLines(kLongLoopMap).empty());
    Clear(2);
    EXPECT_TRUE(BuildMissionLines(2).empty()) << "finished";
}

TEST(MapSelectParts, StripCardsOverlapAndAreCentred) {
    EXPECT_EQ(StripCardOffset(0, 3, 300, -150), -416);
    EXPECT_EQ(StripCardOffset(1, 3, 300, -150), -150);
    EXPECT_EQ(StripCardOffset(2, 3, 300, -150), 116);
    const std::pair<int, int> digits[] = {{0, 1}, {9, 1}, {10, 2}, {150, 3}, {99999, 5}, {100000, 6}};
    for (const auto& [value, count] : digits)
        EXPECT_EQ(CountDigits(value), count) << value;
}

TEST(MapSelectParts, ANumberHasAsManyDigitsAsItShows) {
    for (const auto& [value, digits] : {std::pair{0, 1}, std::pair{9, 1}, std::pair{10, 2}, std::pair{19, 2},
                                        std::pair{100, 3}, std::pair{12345, 5}, std::pair{-10, 2}})
        EXPECT_EQ(CountDigits(value), digits) << value;
}

TEST(MapSelectParts, EveryKindOfEntryHasItsPicture) {
    EXPECT_EQ(GetEntryPictureName({4, Kind::Group}), "map004");
    EXPECT_EQ(GetEntryPictureName({kNoMap, Kind::Exit}), "pawadv_map_exit");
    EXPECT_EQ(GetEntryPictureName({kNoMap, Kind::Back}), "pawadv_map_back");
}

TEST(MapSelectParts, ThePanelHoldsMissionsMapsOrWhatASealedOrFinishedMapLeaves) {
    using enum MissionPanelContents;
    struct Case {
        Kind kind;
        bool locked;
        bool listsMissions;
        MissionPanelContents contents;
    };
    const Case cases[] = {
        {Kind::Map, false, true, Missions}, {Kind::Map, true, false, Locked}, {Kind::Map, false, false, Complete},
        {Kind::Group, false, false, Maps},  {Kind::Exit, false, false, None}, {Kind::Back, false, false, None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMissionPanelContents(c.kind, c.locked, c.listsMissions), c.contents)
            << static_cast<int>(c.kind) << c.locked << c.listsMissions;
}

}  // namespace

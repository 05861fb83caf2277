#include <gtest/gtest.h>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/translations.h"
#include "host/cabinet/cabinet.h"
#include "io/input.h"
#include "platform/config.h"
#include "platform/property.h"
#include "platform/text/format.h"
#include "qz2d/layers/movie_clip.h"
#include "scene/events/adventure/map_card_pictures.h"
#include "scene/events/adventure/map_select.h"
#include "scene/events/adventure/map_select_parts.h"
#include "tests/support/cabinet_stage.h"
#include "tests/support/game_data_fixture.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

// The adventure map select's lists, cursor and first map, over the data set's maps; and the screen itself with its
// real layouts, turned and pressed a frame at a time.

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

/// The map select as the room opens it, over the data set's maps, with a cabinet to turn and press.
class MapSelectScreen : public test::CabinetStage {
protected:
    static constexpr int kUnitsPerFineTick = 85 * cabinet::kUnitsPerTurn / 1024;
    static constexpr int kMiddleSlot = 3;
    static constexpr int kFramesToSettle = 60;

    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({kMapSelectPackage, 392, 390, 179, 397, 398, WidgetPackage::kSystem, WidgetPackage::kWindow});
        if (HasFatalFailure())
            return;
        gamedata::GetPlayerInfo().hasCard = true;
        gamedata::SetPlayerParam(gamedata::Param::AdventurePlayCount, 1);
    }

    void TearDown() override {
        screen.reset();
        CloseCountdown();
        GetApplicationConfig().SetString("AppMode", "QXR");
        CabinetStage::TearDown();
    }

    void Distribute(std::initializer_list<std::pair<std::string, int>> distributions) {
        std::string infos;
        for (const auto& [maps, time] : distributions)
            infos += test::Xml("info", {{"extend_type", 20}, {"param_num_2", time}, {"param_str_1", maps}});
        reply = CZelProperty::Parse("<game>" + test::Xml({{"extend", infos}}) + "</game>");
        gamedata::GameData<CExtendGameData>().ReadExtend(reply.RequireNode("game"));
        BuildActiveMaps();
    }

    /// Opens the select as the room does, and runs it until the list takes input and its scroll has come to rest.
    void Open() {
        screen = std::make_unique<CMapSelectComponent>();
        screen->Init({}, {});
        screen->Open();
        ASSERT_GT(RunUntil([this] { return screen->IsSelecting(); }, Step()), 0);
        Run(kFramesToSettle);
    }

    std::function<void()> Step() {
        return [this] {
            screen->Update();
            screen->Draw();
        };
    }

    void Run(int frames) { RunFrames(frames, Step()); }

    /// One tick at a time, each with the time to settle: the list takes one step a frame, however far it turns.
    void Turn(int ticks) {
        for (int tick = 0; tick < std::abs(ticks); ++tick) {
            cabinet::TurnKnob(cabinet::Knob::Left, ticks > 0 ? kUnitsPerFineTick : -kUnitsPerFineTick,
                              3 * Cabinet().FramePeriod());
            Run(kFramesToSettle);
        }
    }

    /// Two ticks, +1 to the right and -1 to the left, the second three frames after the first, while a scroll of one
    /// entry still runs.
    void TurnTwiceQuickly(int first, int second) {
        const cabinet::Duration frame = Cabinet().FramePeriod();
        cabinet::TurnKnob(cabinet::Knob::Left, first * kUnitsPerFineTick, 2 * frame);
        cabinet::TurnKnob(cabinet::Knob::Left, second * kUnitsPerFineTick, 2 * frame, cabinet::Now() + 3 * frame);
        Run(kFramesToSettle);
    }

    static void Press(cabinet::Button button) {
        cabinet::SetButton(button, true);
        cabinet::SetButton(button, false, cabinet::Now() + std::chrono::milliseconds(50));
    }

    void PressStart() {
        Press(cabinet::Button::Start);
        Run(kFramesToSettle);
    }

    const MapListSlot& Card(int slot) const { return screen->GetListSlot(slot); }
    static bool Shows(const MapListSlot& card, std::string_view clip) {
        const QZ2D::CMovieClip* found = card.GetLayer()->GetMovieClip(clip);
        return found && found->IsVisible();
    }
    bool PanelShows(std::string_view clip) const {
        const QZ2D::CMovieClip* found = screen->GetMainLayer()->GetMovieClip(clip);
        return found && found->IsVisible();
    }
    std::string Title() const { return screen->GetTitleText().GetText(); }

    static void Clear(int mapId) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(mapId), 1);
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(mapId), GetGoalMasu(mapId));
    }

    CZelProperty reply;
    std::unique_ptr<CMapSelectComponent> screen;
};

// A returning player, whose last visit was no earlier than the newest distribution, opens in the group of the current
// map, the middle card on it; the cards to either side show the entries beside it, and none stands where the list has
// nothing.
TEST_F(MapSelectScreen, TheMiddleCardShowsTheEntryUnderTheCursorAndItsNeighboursTheirs) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kFirstWeek);
    SetCurrentMapId(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), 7);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(screen->GetEntries(), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    EXPECT_EQ(screen->GetCursor(), 1);
    EXPECT_EQ(screen->GetSelectedMapId(), 2);
    for (const int hidden : {0, 1, 5, 6})
        EXPECT_FALSE(Card(hidden).GetLayer()->IsShown()) << "card " << hidden;
    EXPECT_EQ(Card(kMiddleSlot - 1).kind, Kind::Back);
    const MapListSlot& current = Card(kMiddleSlot);
    EXPECT_TRUE(current.GetLayer()->IsShown());
    EXPECT_EQ(current.mapId, 2);
    EXPECT_TRUE(Shows(current, "selected_usr"));
    EXPECT_FALSE(Shows(current, "locked_usr"));
    EXPECT_FALSE(Shows(current, "cleared_usr"));
    EXPECT_TRUE(Shows(current, "progress_usr"));
    EXPECT_TRUE(Title().ends_with(GetMapName(2))) << Title();

    // Map 3 is still sealed: its card is locked, without progress, and the panel names it "???".
    const MapListSlot& sealed = Card(kMiddleSlot + 1);
    EXPECT_EQ(sealed.mapId, 3);
    EXPECT_TRUE(Shows(sealed, "locked_usr"));
    EXPECT_FALSE(Shows(sealed, "progress_usr"));
    EXPECT_FALSE(Shows(sealed, "selected_usr"));
}

// A goal of two digits gives both numbers two places: 7 of 50 shows as 07, its leading zero dim.
TEST_F(MapSelectScreen, TheProgressShowsAsManyPlacesAsTheGoalHasWithDimLeadingZeros) {
    Distribute({{"0,1,2,3", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    SetCurrentMapId(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), 7);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GetGoalMasu(2), 50);
    QZ2D::CLayerBase* card = Card(kMiddleSlot).GetLayer();
    const auto alpha = [&](const std::string& path) {
        const QZ2D::CMovieClip* digit = card->GetMovieClip(path);
        return digit ? digit->GetColor().a : -1.0f;
    };
    const auto inBox = [&](const std::string& path) {
        const QZ2D::CMovieClip* digit = card->GetMovieClip(path);
        return digit && digit->GetPositionF().x >= 0;
    };
    for (const std::string number : {"progress_usr/bunshi_usr/", "progress_usr/bunbo_usr/"}) {
        EXPECT_TRUE(inBox(number + "10_usr")) << number << "two places";
        EXPECT_FALSE(inBox(number + "100_usr")) << number << "not three";
    }
    EXPECT_FLOAT_EQ(alpha("progress_usr/bunshi_usr/1_usr"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("progress_usr/bunshi_usr/10_usr"), 0.25f) << "the leading zero of 07";
    EXPECT_FLOAT_EQ(alpha("progress_usr/bunbo_usr/10_usr"), 1.0f) << "the 5 of 50";
    EXPECT_EQ(card->GetMovieClip("progress_usr/laps_usr"), nullptr) << "laps only on the endless map";
}

// With every other map finished the endless map is the only one left: its card counts laps from 1, in as many
// places as the lap has.
TEST_F(MapSelectScreen, TheEndlessMapCountsItsLapsFromOne) {
    Distribute({{"1,2", kFirstWeek}});
    Clear(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(kLongLoopMap), 3);
    const struct {
        int goals;
        bool twoPlaces;
    } laps[] = {{0, false}, {8, false}, {9, true}};
    for (const auto& [goals, twoPlaces] : laps) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(kLongLoopMap), goals);
        Open();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(screen->GetEntries(), (Entries{{kNoMap, Kind::Exit}, {0, Kind::Group}, {kLongLoopMap, Kind::Map}}));
        EXPECT_EQ(screen->GetSelectedMapId(), kLongLoopMap);
        EXPECT_EQ(GetCurrentMapId(), kLongLoopMap) << "chosen and stored before the screen opens";
        ASSERT_EQ(screen->GetCursor(), 2);
        QZ2D::CLayerBase* card = Card(kMiddleSlot).GetLayer();
        ASSERT_NE(card->GetMovieClip("progress_usr/laps_usr"), nullptr) << "the endless map's progress";
        EXPECT_FLOAT_EQ(card->GetMovieClip("progress_usr/laps_usr/1_usr")->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(card->GetMovieClip("progress_usr/laps_usr/10_usr")->GetColor().a, twoPlaces ? 1.0f : 0.25f)
            << "lap " << goals + 1;
        EXPECT_EQ(card->GetMovieClip("progress_usr/laps_usr/10_usr")->GetPositionF().x >= 0, twoPlaces)
            << "lap " << goals + 1;
        EXPECT_TRUE(Shows(Card(kMiddleSlot - 1), "cleared_usr")) << "the group of finished maps";
    }
}

// The knob moves the cursor one entry a tick and the panel follows; past the last entry it comes round to the first.
TEST_F(MapSelectScreen, TheKnobMovesTheCursorAndThePanelFollowsRoundTheList) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    SetCurrentMapId(2);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(screen->GetCursor(), 1);
    EXPECT_TRUE(PanelShows("map_title_sub_usr"));
    Turn(1);
    ASSERT_EQ(screen->GetCursor(), 2);
    EXPECT_EQ(Card(kMiddleSlot).mapId, 3) << "the cards have scrolled";
    EXPECT_TRUE(Title().ends_with("???")) << Title();
    for (int row = 1; row <= CMapMissionPanel::kRows; ++row)
        EXPECT_FALSE(PanelShows(FormatString("map_mission_usr/info_0%d_usr", row))) << "a sealed map lists no missions";
    Turn(1);
    ASSERT_EQ(screen->GetCursor(), 0) << "round to the front";
    EXPECT_EQ(Card(kMiddleSlot).kind, Kind::Back);
    EXPECT_TRUE(Title().ends_with(gamedata::TranslateText(kBackLabel))) << Title();
    EXPECT_FALSE(PanelShows("map_title_sub_usr")) << "a way out has no world";
    Turn(-1);
    EXPECT_EQ(screen->GetCursor(), 2) << "and back round";
    Turn(-1);
    ASSERT_EQ(screen->GetCursor(), 1);
    EXPECT_EQ(Card(kMiddleSlot).mapId, 2);
    for (int row = 1; row <= CMapMissionPanel::kRows; ++row)
        EXPECT_TRUE(PanelShows(FormatString("map_mission_usr/info_0%d_usr", row))) << "mission " << row;
}

// The cards at the ends of the row show the entries two and three away; the scroll bar stands as far along as the
// cursor stands in the list.
TEST_F(MapSelectScreen, TheOuterCardsAndTheScrollBarFollowTheCursor) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}, {"12,15", kSecondWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    SetCurrentMapId(0);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const Entries& entries = screen->GetEntries();
    ASSERT_EQ(entries.size(), 6U);
    ASSERT_EQ(screen->GetCursor(), 1) << "the daily map, at the top level";
    // The clip is looked up again after every frame: the layer hands out clips from a pool that it reuses.
    const auto bar = [this] { return screen->GetMainLayer()->GetMovieClip("bar_usr"); };
    ASSERT_NE(bar(), nullptr);
    const std::uint32_t end = bar()->GetLabelFrame("max");
    ASSERT_GT(end, 0U);
    const struct {
        int ticks;
        int cursor;
        std::vector<int> shownCards;
    } steps[] = {{0, 1, {2, 3, 4, 5, 6}}, {2, 3, {0, 1, 2, 3, 4, 5}}, {2, 5, {0, 1, 2, 3}}};
    for (const auto& [ticks, cursor, shownCards] : steps) {
        Turn(ticks);
        ASSERT_EQ(screen->GetCursor(), cursor);
        for (int card = 0; card < CMapSelectComponent::kListSlots; ++card) {
            const bool shown = std::ranges::find(shownCards, card) != shownCards.end();
            EXPECT_EQ(Card(card).GetLayer()->IsShown(), shown) << "cursor " << cursor << ", card " << card;
            if (shown) {
                EXPECT_EQ(Card(card).kind, entries[cursor + card - kMiddleSlot].kind) << "card " << card;
            }
        }
        const auto last = static_cast<std::uint32_t>(entries.size() - 1);
        // The bar is set before each step of the scroll, so it rests a step short of the cursor's place.
        EXPECT_NEAR(bar()->GetCurrentFrame(), end * static_cast<std::uint32_t>(cursor) / last, 1)
            << "cursor " << cursor;
    }
}

// A step round the list is never taken while the list still scrolls, nor any step while a scroll round it runs; on
// this cabinet the scroll round runs at double speed and arrives in its own frame. Each case on a knob of its own.
struct StackedStep {
    const char* appMode;
    int currentMap;
    int lead;  ///< Ticks turned, and settled, before the two.
    int first;
    int second;
    int cursor;
    const char* why;
};

class MapSelectStackedStep : public MapSelectScreen, public testing::WithParamInterface<StackedStep> {};

TEST_P(MapSelectStackedStep, AStepRoundTheListIsNotStackedOnARunningScroll) {
    const auto& [appMode, currentMap, lead, first, second, cursor, why] = GetParam();
    GetApplicationConfig().SetString("AppMode", appMode);
    Distribute({{"0,1,2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(3), 1);
    SetCurrentMapId(currentMap);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(screen->GetEntries(), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    Turn(lead);
    TurnTwiceQuickly(first, second);
    EXPECT_EQ(screen->GetCursor(), cursor) << appMode << ": " << why;
}

// The list is Back, map 2, map 3; the cursor starts on the current map.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapSelectStackedStep,
    testing::Values(StackedStep{"QXR", 2, 0, 1, 1, 2, "the second step would come round while the first scrolls"},
                    StackedStep{"WLK", 3, 0, 1, 1, 0, "the second step comes while the scroll round runs"},
                    StackedStep{"WLK", 2, -1, -1, -1, 2, "the second step comes while the scroll round back runs"},
                    StackedStep{"QXR", 3, 0, 1, 1, 1, "the scroll round has arrived"},
                    StackedStep{"QXR", 2, 0, 1, -1, 1, "a step back while the first scrolls"},
                    StackedStep{"QXR", 2, 0, -1, 1, 1, "a step on from the front while the first scrolls"},
                    StackedStep{"QXR", 2, -1, 1, 1, 2, "two steps on from the front"}));

// After a distribution since the last visit the select opens at the top level on the group of the newest map. START
// opens a group, whose list begins with the way back; back at the top the cursor stands on the group left.
TEST_F(MapSelectScreen, StartOpensAGroupAndItsWayBackLandsOnIt) {
    Distribute({{"0,1,9,10", kFirstWeek}, {"2,3", kSecondWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kFirstWeek);
    SetCurrentMapId(9);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const Entries top = screen->GetEntries();
    ASSERT_EQ(top.front(), (MapSelectEntry{kNoMap, Kind::Exit}));
    const int group = FindEntryCursor(top, 0, kNoMap);
    ASSERT_EQ(top[group], (MapSelectEntry{0, Kind::Group}));
    EXPECT_EQ(screen->GetCursor(), group) << "a map new since the last visit: the top level, on its group";
    EXPECT_EQ(top.back(), top[group]) << "distributed last";
    EXPECT_TRUE(Title().ends_with(gamedata::TranslateText(MapGroupTable().at(0).name))) << Title();
    EXPECT_FALSE(Shows(Card(kMiddleSlot), "cleared_usr")) << "its maps are still to walk";
    EXPECT_GE(gamedata::GetPlayerParam(gamedata::Param::AdventureLastCheckTime), kSecondWeek) << "seen now";
    PressStart();
    ASSERT_EQ(screen->GetEntries(), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    EXPECT_EQ(screen->GetCursor(), 1) << "the first map";
    EXPECT_EQ(Card(kMiddleSlot).mapId, 2);
    EXPECT_FALSE(Card(kMiddleSlot).selected) << "map 9 is the current one";
    Turn(-1);
    ASSERT_EQ(screen->GetCursor(), 0);
    PressStart();
    EXPECT_EQ(screen->GetEntries(), top);
    EXPECT_EQ(screen->GetCursor(), group);
    EXPECT_TRUE(screen->IsSelecting());
}

// START on a finished map is refused and the screen stays; on a map with rewards left it becomes the current map and
// the screen closes.
TEST_F(MapSelectScreen, StartConfirmsOnlyAMapWithRewardsLeft) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    Clear(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(3), 1);
    SetCurrentMapId(3);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(screen->GetEntries(), (Entries{{kNoMap, Kind::Back}, {2, Kind::Map}, {3, Kind::Map}}));
    ASSERT_EQ(screen->GetCursor(), 2);
    EXPECT_TRUE(Shows(Card(kMiddleSlot - 1), "cleared_usr"));
    EXPECT_FALSE(Shows(Card(kMiddleSlot - 1), "selected_usr"));
    Turn(-1);
    ASSERT_EQ(screen->GetCursor(), 1);
    PressStart();
    EXPECT_TRUE(screen->IsSelecting()) << "map 2 has nothing left";
    EXPECT_EQ(GetCurrentMapId(), 3);
    Turn(1);
    Press(cabinet::Button::Start);
    EXPECT_GT(RunUntil([this] { return screen->IsIdle(); }, Step()), 0);
    EXPECT_EQ(GetCurrentMapId(), 3);
    EXPECT_EQ(screen->GetSelectedMapId(), 3);
    EXPECT_TRUE(screen->GetCursorLayer()->RootClip().IsPastLabel("decide", 1)) << "the cursor has played its decide";
}

// With FX held the cursor passes over what is finished; both FX together leave, and the current map stays.
TEST_F(MapSelectScreen, WithFxHeldTheKnobSkipsWhatIsDoneAndBothFxLeave) {
    Distribute({{"2,3,4", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    Clear(3);
    for (const int map : {3, 4})
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapUnlocked(map), 1);
    SetCurrentMapId(2);
    Open();
    ASSERT_FALSE(HasFatalFailure());
    const Entries& entries = screen->GetEntries();
    ASSERT_EQ(entries.size(), 4U);
    ASSERT_EQ(entries[2], (MapSelectEntry{3, Kind::Map}));
    ASSERT_EQ(screen->GetCursor(), 1);
    cabinet::SetButton(cabinet::Button::FxL, true);
    Run(2);
    Turn(1);
    EXPECT_EQ(screen->GetCursor(), 3) << "past the finished map 3";
    cabinet::SetButton(cabinet::Button::FxL, false);
    Run(2);
    Turn(-1);
    EXPECT_EQ(screen->GetCursor(), 2) << "without FX it stops on it";
    for (const cabinet::Button fx : {cabinet::Button::FxL, cabinet::Button::FxR})
        Press(fx);
    EXPECT_GT(RunUntil([this] { return screen->IsIdle(); }, Step()), 0);
    EXPECT_EQ(GetCurrentMapId(), 2);
    for (QZ2D::CLayerBase* layer : {screen->GetMainLayer(), screen->GetFrameLayer()})
        EXPECT_TRUE(layer->RootClip().IsPastLabel("out_end")) << layer->GetName() << " has played out";
}

// Made with the room, the select shows nothing until it opens; then its list, cursor, frame and the player's corner
// are shown, each card and the cursor on its placeholder, which is hidden.
TEST_F(MapSelectScreen, ItShowsNothingUntilItOpens) {
    Distribute({{"0,1,2,3", kFirstWeek}});
    SetCurrentMapId(2);
    screen = std::make_unique<CMapSelectComponent>();
    screen->Init({}, {});
    Run(2);
    const auto layers = [this] {
        return std::array{screen->GetMainLayer(), screen->GetCursorLayer(), screen->GetFrameLayer()};
    };
    for (QZ2D::CLayerBase* layer : layers()) {
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->IsShown()) << layer->GetName();
    }
    screen->Open();
    Run(1);
    EXPECT_FALSE(PanelShows("player_info_usr/message_usr")) << "no line while the list comes in";
    ASSERT_GT(RunUntil([this] { return screen->IsSelecting(); }, Step()), 0);
    Run(kFramesToSettle);
    for (QZ2D::CLayerBase* layer : layers())
        EXPECT_TRUE(layer->IsShown()) << layer->GetName();
    EXPECT_TRUE(PanelShows("player_info_usr"));
    EXPECT_TRUE(PanelShows("player_info_usr/message_usr")) << "the character's line, once its corner is in";
    for (const char* placeholder : {"mapinfo_list_usr/cursor_usr", "mapinfo_list_usr/info_04_usr"})
        EXPECT_FALSE(PanelShows(placeholder)) << placeholder;
}

// A first visit shows the tutorial after the list has come in: it takes no START for its first moments and closes by
// itself a while later; only then does the list take input.
TEST_F(MapSelectScreen, TheTutorialTakesStartOnlyAfterItsFirstMomentsAndClosesByItself) {
    Distribute({{"0,1,2,3", kFirstWeek}});
    SetCurrentMapId(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventurePlayCount, 0);
    const int framesPerSecond = static_cast<int>(std::chrono::seconds(1) / Cabinet().FramePeriod());
    const struct {
        std::optional<int> pressAtMs;
        int fewestSeconds;
        int mostSeconds;
    } cases[] = {{std::nullopt, 15, 17}, {1000, 15, 17}, {4000, 4, 6}};
    for (const auto& [pressAtMs, fewestSeconds, mostSeconds] : cases) {
        screen = std::make_unique<CMapSelectComponent>();
        screen->Init({}, {});
        screen->Open();
        if (pressAtMs) {
            const cabinet::Time at = cabinet::Now() + std::chrono::milliseconds(*pressAtMs);
            cabinet::SetButton(cabinet::Button::Start, true, at);
            cabinet::SetButton(cabinet::Button::Start, false, at + std::chrono::milliseconds(50));
        }
        const int frames = RunUntil([this] { return screen->IsSelecting(); }, Step(), 20 * framesPerSecond);
        EXPECT_GE(frames, fewestSeconds * framesPerSecond) << pressAtMs.value_or(-1);
        EXPECT_LE(frames, mostSeconds * framesPerSecond) << pressAtMs.value_or(-1);
    }
}

// The common countdown stands still while the tutorial shows; once the list takes input it runs, and when it has run
// out the select leaves by itself, the current map as it was.
TEST_F(MapSelectScreen, TheCountdownWaitsForTheTutorialAndItsEndLeavesTheSelect) {
    constexpr std::uint32_t kCountdownSeconds = 10;
    constexpr QZ2D::Priority kOverlayPriority = 50;
    Distribute({{"0,1,2,3", kFirstWeek}});
    SetCurrentMapId(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventurePlayCount, 0);
    CmnSysOverlay& overlay = OpenCountdown(kCountdownSeconds, kOverlayPriority);
    const int framesPerSecond = static_cast<int>(std::chrono::seconds(1) / Cabinet().FramePeriod());
    const auto step = [&] {
        overlay.Update();
        screen->Update();
        screen->Draw();
    };
    screen = std::make_unique<CMapSelectComponent>();
    screen->Init({}, {});
    screen->Open();
    ASSERT_GT(RunUntil([this] { return screen->IsSelecting(); }, step, 20 * framesPerSecond), 0);
    EXPECT_GE(overlay.GetTimeLeft(), kCountdownSeconds - 1) << "the tutorial's seconds were not counted";
    const int frames = RunUntil([this] { return screen->IsIdle(); }, step, 20 * framesPerSecond);
    EXPECT_GE(frames, static_cast<int>(kCountdownSeconds - 1) * framesPerSecond);
    EXPECT_LE(frames, static_cast<int>(kCountdownSeconds + 3) * framesPerSecond);
    EXPECT_EQ(GetCurrentMapId(), 2);
}

// The loop maps' missions are new each day: the first visit of the day counts what was cleared, starts the progress
// again and draws the day's missions anew; a later visit that day leaves them.
TEST_F(MapSelectScreen, TheFirstVisitOfTheDayStartsTheDailyMissionsAgain) {
    using gamedata::Param::AdventureDailySeed;
    using gamedata::Param::AdventureLoopMission;
    using gamedata::Param::AdventureLoopMissionsCleared;
    constexpr int kSeed = 1;
    for (const std::uint32_t visitsToday : {0u, 1u}) {
        gamedata::GetPlayerInfo().todayCount = visitsToday;
        gamedata::SetPlayerParam(AdventureDailySeed, kSeed);
        gamedata::SetPlayerParam(AdventureLoopMissionsCleared, 4);
        const std::vector<Mission> missions = BuildDailyMissionList();
        ASSERT_EQ(missions.size(), static_cast<std::size_t>(AdventureLoopMission.count));
        for (int slot = 0; slot < AdventureLoopMission.count; ++slot)
            gamedata::SetPlayerParam(AdventureLoopMission[slot], slot < 2 ? missions[slot].targetCount : 1);
        screen = std::make_unique<CMapSelectComponent>();
        screen->Init({}, {});
        const bool first = visitsToday == 0;
        EXPECT_EQ(gamedata::GetPlayerParam(AdventureLoopMissionsCleared), first ? 6 : 4) << visitsToday;
        for (int slot = 0; slot < AdventureLoopMission.count; ++slot)
            EXPECT_EQ(gamedata::GetPlayerParam(AdventureLoopMission[slot]), first      ? 0
                                                                            : slot < 2 ? missions[slot].targetCount
                                                                                       : 1)
                << visitsToday << ", slot " << slot;
        EXPECT_EQ(gamedata::GetPlayerParam(AdventureDailySeed) != kSeed, first) << visitsToday;
    }
}

// What is new since the last visit comes first, before the list: one page of the characters, then the maps three to
// a page.
TEST_F(MapSelectScreen, NewCharactersAndMapsAreShownBeforeTheList) {
    Distribute({{"0,1,2,3,9,10", kFirstWeek}});
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kThirdWeek);
    SetCurrentMapId(2);
    // What waits behind each page as it is shown: the maps of the pages still to come.
    using Waiting = std::vector<std::vector<int>>;
    const struct {
        std::vector<int> maps;
        std::vector<Waiting> behindEachPage;
    } cases[] = {
        {{2, 3, 9, 10}, {{}, {{10}}, {}}},
        {{2, 3, 9}, {{}, {}}},
    };
    for (const auto& [maps, behindEachPage] : cases) {
        screen = std::make_unique<CMapSelectComponent>();
        screen->Init(maps, {2});
        screen->Open();
        bool waiting = false;
        std::vector<Waiting> behind;
        const int frames = RunUntil(
            [&] {
                const PawletAdventureUnlockWindow& window = screen->GetUnlockWindow();
                if (window.IsWaiting() && !waiting) {
                    Waiting pages;
                    for (const PawAdvUnlockRequest& request : window.GetQueue())
                        pages.push_back(std::get<MapsPage>(request).mapIds);
                    behind.push_back(pages);
                }
                waiting = window.IsWaiting();
                return screen->IsSelecting();
            },
            Step(), 60 * 60);
        ASSERT_GT(frames, 0);
        EXPECT_EQ(behind, behindEachPage) << maps.size() << " maps: the characters' page, then the maps'";
    }
}

// With nothing to walk the select does not open, and leaves the records as they were.
TEST_F(MapSelectScreen, WithNoMapToShowItStaysIdleAndTouchesNothing) {
    Distribute({{"2", kFirstWeek}});
    Clear(2);
    SetCurrentMapId(2);
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, kFirstWeek);
    screen = std::make_unique<CMapSelectComponent>();
    screen->Init({}, {});
    screen->Open();
    Run(2);
    EXPECT_TRUE(screen->IsIdle());
    EXPECT_TRUE(screen->GetEntries().empty());
    EXPECT_EQ(GetCurrentMapId(), 2);
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::AdventureLastCheckTime), kFirstWeek);
}

}  // namespace

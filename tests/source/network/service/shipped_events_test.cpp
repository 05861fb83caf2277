/*
 * Runs the update tasks against the built game data and checks that the events they bring refer to
 * maps, cards and musics the data has. Both tests queue the tasks and step frames until the
 * updater is idle, because maps, stamp sheets and panel stages are looked at only after that.
 */
#include <map>

#include "gamedata/adventure/map_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "tests/support/service_client_fixture.h"

namespace {

class ShippedEvents : public test::ServiceClientTest {
protected:
    ShippedEvents() : ServiceClientTest(test::Sandbox::Data::Built) {}
};

TEST_F(ShippedEvents, ArriveWithTheCommonAnswerAndNameWhatTheDataHas) {
    updater.QueueUpdateTasks();
    while (!updater.IsIdle())
        Frame();
    Enter();
    PawletAdventure::BuildActiveMaps();
    EXPECT_EQ(PawletAdventure::ActiveMapTable().size(), PawletAdventure::MapTable().size());

    ASSERT_EQ(CountStampSheets(gamedata::StampSheetKind::Plain), 3);
    for (const std::uint32_t id : {1, 2, 3}) {
        StampSheet sheet;
        sheet.Build(gamedata::FindStampDefinition(id));
        ASSERT_FALSE(sheet.cells.empty());
        EXPECT_EQ(sheet.prerequisitesMet, id != 2);
        EXPECT_EQ(sheet.cells.back().kindLetter, 'e') << id;
        for (const StampSheetCell& cell : sheet.cells) {
            // Written as an implication: a cell of another kind passes at once, and an 'a' cell
            // needs a known appeal card.
            EXPECT_TRUE(cell.kindLetter != 'a' ||
                        gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AppealCard, cell.value));
            // The value carries the music id above two decimal digits: 12345 would look up music
            // 123.
            EXPECT_TRUE(cell.kindLetter != 'e' || FindMusic(cell.value / 100));
        }
    }
}

TEST_F(ShippedEvents, OpenEveryGroupOfTheUnlockPanelWithItsMusics) {
    updater.QueueUpdateTasks();
    while (!updater.IsIdle())
        Frame();
    EXPECT_EQ(GetPanelEventStage(), 9);
    std::map<int, int> musics;
    for (int index = 0; index < gamedata::kMusicPanelCount; ++index) {
        if (const MusicPanelEntry* entry = GetPanelMusicEntry(index))
            ++musics[entry->group];
    }
    for (int group = 1; group <= 9; ++group) {
        EXPECT_TRUE(HasPanelEventStage(group)) << group;
        EXPECT_GE(musics[group], 4) << group;
        EXPECT_LE(musics[group], 10) << group;
    }
    // The lookups above insert a missing group with 0, so nine keys mean that no entry has a group
    // outside 1 to 9.
    EXPECT_EQ(musics.size(), 9u);
}

}  // namespace

/*
 * Checks how stamp sheets are read from their entry texts, when they accept a stamp and what it
 * pays. Build turns a text straight into a sheet, while Define registers an entry with the extend
 * data, where GetStampSheet and UpdateStampSheet look it up. Stamps and item counts are kept in
 * the player's data and not in the sheet object, so a sheet built again shows the progress made
 * through an earlier one.
 */
#include "gamedata/stamps/stamp_sheet.h"

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stamps/stamp_sheet_data.h"
#include "gamedata/stamps/stamp_sheet_definition.h"
#include "tests/support/game_data_fixture.h"

namespace {

using enum gamedata::StampSheetKind;
using test::Xml;

class StampSheets : public test::GameDataTest {
protected:
    StampSheets() {
        SetRegion('A');
        BootWithMusics(test::MusicXml(10, Xml({{"title_name", "Ten"}, {"genre", 2}})));
        gamedata::GetPlayerInfo().hasCard = true;
    }

    void Define(int id, int kind, int cells, const std::string& text, int perPeriod = 12,
                const std::string& first = "") {
        const std::string info = Xml("info", {{"extend_id", id},
                                              {"extend_type", 3},
                                              {"param_num_1", kind},
                                              {"param_num_2", cells},
                                              {"param_num_3", 3},
                                              {"param_num_4", perPeriod},
                                              {"param_str_1", first},
                                              {"param_str_4", "{TextStamp}"},
                                              {"param_str_5", text}});
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(Xml({{"extend", info}})));
    }

    // The sheet has the same id, 7, on each call, so the progress of one test step carries over to
    // the next Build.
    static StampSheet Build(const std::string& text, int cells = 5, gamedata::StampSheetKind kind = Plain) {
        const ExtendEntry entry{7, static_cast<int>(kind), cells, 3, 1, 1, "", "", "", "", text};
        StampSheet sheet;
        sheet.Build(&entry);
        return sheet;
    }
};

TEST_F(StampSheets, ASheetPaysOnItsCellAndFillsOnce) {
    // Two entries for cell 3 add up, so the first two stamps pay nothing and the third pays 150.
    // The fourth is refused because the three cells are filled, well below the limit of 12 per
    // period.
    Define(1, 5, 3, "3:b:100 3:b:50");
    StampSheet sheet;
    ASSERT_TRUE(GetStampSheet(0, &sheet, Plain));
    for (const int blocks : {0, 0, 150})
        EXPECT_EQ(sheet.GetCell(sheet.ApplyProgress(false).value()).blockAmount, blocks);
    EXPECT_FALSE(sheet.ApplyProgress(false));

    const StampSheet oncePerPeriod = Build("");
    EXPECT_EQ(oncePerPeriod.ApplyProgress(false), 0u);
    EXPECT_FALSE(oncePerPeriod.ApplyProgress(false));

    for (const auto& [cells, accepted] : {std::pair{2, 0}, {26, 0}, {30, 30}, {100, 100}, {101, 0}})
        EXPECT_EQ(Build("", cells).cellCount, accepted);
}

TEST_F(StampSheets, CellEntriesAndImagesAreReadWithinBounds) {
    // Cells count from 1 in the text and from 0 in GetCell. The k of 15 is held at 9, the capital
    // K goes to a count of its own, and 2000000 blocks are held at 999999. What follows the img
    // entry is not read, so cell 5 stays at 0.
    const StampSheet sheet = Build("junk 1:B:5 1:k:15 1:K:2 2:a:55:nodisp 3:b:2000000 4:c:165 4:e:1001 img:a,b 5:b:1");
    EXPECT_EQ(sheet.GetCell(0).packetAmount, 5);
    EXPECT_EQ(sheet.GetCell(0).kindLetter, 'b');
    EXPECT_EQ(sheet.GetCell(0).kCount, 9);
    EXPECT_EQ(sheet.GetCell(0).lCount, 2);
    EXPECT_TRUE(sheet.GetCell(1).value == 55 && !sheet.GetCell(1).display);
    EXPECT_EQ(sheet.GetCell(2).blockAmount, 999999);
    EXPECT_EQ(sheet.GetCell(4).blockAmount, 0);
    EXPECT_EQ(sheet.firstImage + sheet.secondImage, "ab");
    // One name of 32 characters drops the pair: in both lines the image that is checked is the
    // short one.
    EXPECT_EQ(Build("img:a," + std::string(32, 'b')).firstImage, "");
    EXPECT_EQ(Build("img:" + std::string(32, 'a') + ",b").secondImage, "");
}

TEST_F(StampSheets, RequirementsCountTheCreditsStages) {
    // Music 26 counts twice, which makes 4 of three stages for req:track, while 10 and 22 match
    // the id list. Parts add up, as 3 and 2 give 5, but a part that is empty or not met brings the
    // whole to 0.
    for (const int music : {10, 22, 26})
        gamedata::GetStageResults().AddStage({.musicId = music, .countsDouble = music == 26});
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::Ticket, 12, 2);
    const std::pair<const char*, int> cases[] = {
        {"req:musicid:10,20-25", 2},
        {"req:genre:2", 1},
        {"req:track", 4},
        {"req:fix:3 req:first:2", 5},
        {"req:fix:3 req:first:", 0},
        {"req:link:6,12,3 req:fix:1", 1},
        {"req:link:6,12,4 req:fix:1", 0},
        {"req:link:99,1,0 req:fix:1", 0},
    };
    for (const auto& [text, state] : cases)
        EXPECT_EQ(Build(text).state, state) << text;
}

TEST_F(StampSheets, SheetsMayNameEachOtherAsPrerequisites) {
    // The two texts name each other, so a lookup that followed prerequisites from sheet to sheet
    // would not end. Three stamps on sheet 2 are enough to open sheet 1.
    Define(1, 5, 3, "0:r:X2");
    Define(2, 5, 3, "10:r:x1");
    StampSheet sheet;
    EXPECT_FALSE(GetStampSheet(0, &sheet, Plain));
    gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::StampSheet, 2, 3);
    EXPECT_TRUE(GetStampSheet(0, &sheet, Plain));
    EXPECT_FALSE(GetStampSheet(1, &sheet, Plain));
}

TEST_F(StampSheets, WeeklyAndDailySheetsGoByTheClock) {
    // It is 2026-01-15 12:00.
    const std::string weeks = "1:t:2026010805 2:t:2026011505";
    // Both times in the text have passed, the later one at 05:00 today, so the state is 2. The
    // stamp is kept under the id that the next Build uses again, which is why the state then drops
    // to 0.
    EXPECT_EQ(Build(weeks, 4, Weekly).state, 2);
    EXPECT_EQ(Build(weeks, 4, Weekly).ApplyProgress(true), 0u);
    EXPECT_EQ(Build(weeks, 4, Weekly).state, 0);

    EXPECT_EQ(Build("", 5, Daily).state, 1);
    gamedata::SetPlayerParam(gamedata::Param::DailyStampCount, 0);
    // From noon, 16 hours lead to 04:00 and 17 to 05:00. The new day starts between them, and the
    // count goes from 0 to 1.
    SetTime(zel::kSteppedCalendarStart + 16 * 3600);
    EXPECT_EQ(Build("", 5, Daily).state, 0);
    SetTime(zel::kSteppedCalendarStart + 17 * 3600);
    EXPECT_EQ(Build("", 5, Daily).state, 1);
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::DailyStampCount), 1);
}

TEST_F(StampSheets, AGroupCountsItsStampsDownAndIsRebuiltAfterAReset) {
    Define(1, 10, 10, "");
    Define(2, 10, 10, "");
    Define(50, 9, 5, "bg", 0, "1#jacket#e#10,2");
    StampSheetData data;
    ASSERT_TRUE(UpdateStampSheet(2, data));
    EXPECT_EQ(data.slots.at(0).title, "Ten");
    EXPECT_EQ(data.text, "{StampNum} stamp(s) left.");
    for (const auto& [count, left] : {std::pair{2, 3}, {9, 0}}) {
        gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::StampSheet, 2, count);
        UpdateStampSheetProgress(data);
        EXPECT_EQ(data.stampsLeft, left);
    }
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::StampSheet, 50), 2u);

    // No sheet 3 is defined, so the call fails and puts the default background in place; the next
    // one fills the data anew, without slots left over.
    EXPECT_FALSE(UpdateStampSheet(3, data));
    EXPECT_EQ(data.backgroundImage, "bg_stamp_default");
    EXPECT_TRUE(UpdateStampSheet(1, data));
    EXPECT_EQ(data.slots.size(), 2u);
}

TEST_F(StampSheets, ACompletionSheetNeedsAllItsCharts) {
    // Left open inside the reward, so that a case can close it with its own grades. The grade x
    // cannot be read and is taken as 0.
    const std::string start = R"({"id":4,"compo":"c","requires":[{"id":10,"grades":["x"]}],"rewards":[{"id":10,)";
    const StampSheetDefinition sheet = ParseStampSheetDefinition(start + R"("grades":[0],"needStamp":3}]})");
    EXPECT_EQ(sheet.id, 4);
    EXPECT_EQ(sheet.requirements.at(0).grades, std::vector<int>{0});
    EXPECT_EQ(sheet.rewards.at(0).needStamp, 3);
    EXPECT_EQ(ParseStampSheetDefinition(start + R"("grades":[0,2]}]})").id, -1);
}

}  // namespace

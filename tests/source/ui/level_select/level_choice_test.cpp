/*
 * Boots a database holding one music, lists its charts in four level slots and steps a cursor over
 * them. ListLevels gives the slots and the cursor for a wanted chart; MoveLevelCursor takes that
 * list and returns a move or nothing, and the test writes the new cursor back itself. Lock flags
 * are set on the records before the list is made.
 */
#include "ui/level_select/level_choice.h"

#include <gtest/gtest.h>

#include "gamedata/music/music_record_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace MusicSelectComponent {
namespace {

using test::ChartXml;
using test::MusicXml;
using test::Xml;

class LevelChoice : public test::GameDataTest {
protected:
    /// NOVICE 3, ADVANCED 7, EXHAUST 12, fourth tier 18 and MAXIMUM 16; without the last when `maximum` is false.
    void Start(bool maximum = true) {
        std::string charts =
            ChartXml("novice", 3) + ChartXml("advanced", 7) + ChartXml("exhaust", 12) + ChartXml("orvelle", 18);
        if (maximum)
            charts += ChartXml("maximum", 16);
        BootWithMusics(MusicXml(87, Xml({{"orv_ver", 2}}), charts));
        // Clears the locks so that a level is skipped only where a test marks it.
        for (int chart = 0; chart < 5; ++chart)
            Record(chart).lockFlags = 0;
    }
    static ChartRecord& Record(int chart) {
        return *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, chart);
    }
};

TEST_F(LevelChoice, ShowsMaximumBeforeTheFourthTierAndAtMostFour) {
    Start();
    const LevelList five = ListLevels(87, 4);
    const std::uint32_t levels[] = {3, 7, 12, 16};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(five.levels[static_cast<std::size_t>(i)].level, levels[i]) << i;
    EXPECT_EQ(five.cursor, 3u);
    // Slot 3 holds chart 4 here, so position and type differ; without MAXIMUM both are 3.
    EXPECT_EQ(SlotOfType(five.levels[3].type), 4u);
    // The fourth tier is not shown, so asking for it leaves no cursor: the window stays closed.
    EXPECT_EQ(ListLevels(87, 3).cursor, kNoLevelCursor);

    Start(false);
    const LevelList four = ListLevels(87, 3);
    EXPECT_EQ(four.levels[3].level, 18u);
    EXPECT_EQ(SlotOfType(four.levels[3].type), 3u);
    EXPECT_EQ(four.cursor, 3u);
}

TEST_F(LevelChoice, SkipsMarkedLevelsAndNeverWraps) {
    Start();
    Record(1).lockFlags = LockFlag::kForSale;
    LevelList list = ListLevels(87, 0);
    ASSERT_EQ(list.cursor, 0u);
    EXPECT_FALSE(MoveLevelCursor(list, -1));
    // A step of 5 still stops at the next selectable level: from 0 past the marked 1 to 2, not to
    // 3. The label counts from one and starts at the skipped neighbour, hence 02_to_03.
    auto move = MoveLevelCursor(list, 5);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->cursor, 2u);
    EXPECT_EQ(move->label, "02_to_03");
    list.cursor = move->cursor;
    move = MoveLevelCursor(list, -1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->label, "02_to_01");
    // Over two marked levels the transition starts from the old one.
    Record(2).lockFlags = LockFlag::kConditionPending;
    list = ListLevels(87, 4);
    move = MoveLevelCursor(list, -1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->label, "04_to_01");
    list.cursor = 3;
    // Slot 3 is the last, and a step of zero gives no move either.
    EXPECT_FALSE(MoveLevelCursor(list, 1));
    EXPECT_FALSE(MoveLevelCursor(list, 0));
}

TEST_F(LevelChoice, AMusicOutsideTheDatabaseHasNoLevels) {
    Start();
    const LevelList none = ListLevels(3000, 0);
    EXPECT_EQ(none.cursor, kNoLevelCursor);
    EXPECT_FALSE(none.levels[0].IsSelectable());
}

}  // namespace
}  // namespace MusicSelectComponent

#include <gtest/gtest.h>

#include "gamedata/music/chart_availability.h"
#include "scene/music_select/chart_choice.h"
#include "scene/music_select/stage_record.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

/// Music 1 has its first two charts open and the rest locked; music 2 has only locked charts; 87 is the default.
class HandOver : public test::MusicSelectTest {
protected:
    HandOver() {
        const std::string charts = test::ChartXml("novice", 3) + test::ChartXml("advanced", 7) +
                                   test::ChartXml("exhaust", 12, kUnlockRequired) +
                                   test::ChartXml("maximum", 16, kUnlockRequired);
        Start(test::MusicXml(1, test::Xml({{"ascii", "one"}}), charts) + Music(2, "b", {5, 9}, kUnlockRequired) +
              Music(87, "c", {2, 6}));
    }

    static constexpr int kUnlockRequired = 2;
};

TEST_F(HandOver, ALockedChartGivesWayToTheLowestOpenOneOrTheDefaultMusic) {
    const struct {
        int music, chart, expectedMusic, expectedChart;
    } cases[] = {
        {1, 1, 1, 1},      // open: as chosen
        {1, 4, 1, 0},      // locked: the music's lowest open chart
        {2, 1, 87, 0},     // nothing open: the default music
        {5000, 3, 87, 0},  // no such id in the tables: the default music, whose fourth tier is locked
        {1, 9, 1, 0},      // no such slot: NOVICE
    };
    for (const auto& c : cases) {
        const std::optional<GameMusicData> record = PrepareStageRecord(c.music, c.chart, false);
        ASSERT_TRUE(record) << c.music;
        EXPECT_EQ(std::pair(record->musicId, record->chart), std::pair(c.expectedMusic, c.expectedChart)) << c.music;
        EXPECT_FALSE(record->chartPath.empty());
    }
}

TEST_F(HandOver, ABlasterChartIsOpenedForThePlay) {
    const std::optional<GameMusicData> record = PrepareStageRecord(1, 4, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->chart, 4);
    EXPECT_TRUE(IsChartUnlocked(1, 4));
}

TEST_F(HandOver, APeersChoiceIsCheckedBeforeItSelectsRecords) {
    const ChartChoice own = MakeChartChoice(2, 1, 4);
    EXPECT_EQ(own.GetDifficulty(), 4);
    EXPECT_TRUE(own.IsPlayable(0) && own.IsPlayable(1));
    EXPECT_FALSE(own.IsPlayable(2) || own.IsPlayable(4));

    const std::string bytes = WriteChartChoice(own);
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(bytes, std::string("\x02\x00\x01\x00\x1C", 5));
    EXPECT_TRUE(ReadChartChoice(bytes));

    const std::string refused[] = {
        WriteChartChoice({0, 3072, 0}),  // beyond the tables
        WriteChartChoice({0, 9, 0}),     // not in the database
        WriteChartChoice({0, 1, 5}),     // no such difficulty
        bytes.substr(0, 4),              // cut short
    };
    for (const std::string& payload : refused)
        EXPECT_FALSE(ReadChartChoice(payload));
}

TEST_F(HandOver, APeersUnlocksApplyHereBeforeTheCursorMoves) {
    ChartChoice choice = MakeChartChoice(1, 1, 4);
    choice.chart |= 1 << (ChartChoice::kDifficultyBits + 4);
    EXPECT_EQ(ApplyChartChoiceUnlocks(choice), 4);
    EXPECT_TRUE(IsChartUnlocked(1, 4));
    EXPECT_EQ(ApplyChartChoiceUnlocks(MakeChartChoice(1, 1, 2)), 4) << "locked: the highest open chart";
    EXPECT_EQ(ApplyChartChoiceUnlocks(MakeChartChoice(1, 2, 1)), std::nullopt) << "music 2 has no open chart";
}

}  // namespace
}  // namespace MusicSelect

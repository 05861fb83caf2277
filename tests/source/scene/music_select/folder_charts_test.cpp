#include "scene/music_select/model/folder_charts.h"

#include <gtest/gtest.h>

#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/progress/music_folders.h"
#include "platform/text/sjis.h"

#include "scene/music_select/model/folder_statistics.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using FolderCharts = test::MusicSelectTest;

std::vector<std::pair<int, int>> Charts(std::uint32_t folder, std::uint32_t difficulty) {
    std::vector<std::pair<int, int>> charts;
    for (const ChartSelection& chart : CollectFolderCharts({}, folder, std::nullopt, difficulty))
        charts.emplace_back(chart.musicId, chart.chart);
    return charts;
}

TEST_F(FolderCharts, LevelFolderListsAMusicOncePerMatchingChart) {
    Start(Music(87, "ｱ"_sjis, {3, 3, 12}) + Music(90, "ｲ"_sjis, {5, 7}));
    // LEVEL 3 is folder 22; both charts of level 3 count, whatever the difficulty.
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Charts(22, 0), (Pairs{{87, 0}, {87, 1}}));
    EXPECT_EQ(Charts(22, 4), (Pairs{{87, 0}, {87, 1}}));
    EXPECT_EQ(Charts(31, 0), (Pairs{{87, 2}}));
}

TEST_F(FolderCharts, LockedChartFallsBackToTheNearestUnlockedOne) {
    Start(Music(87, "ｱ"_sjis, {1, 2, 3, 4, 5}) + Music(90, "ｲ"_sjis, {1, 2, 3}) + Music(118, "ｳ"_sjis, {1}, 2));
    for (const int chart : {3, 4})
        Record(87, chart).lockFlags = LockFlag::kLocked;
    Record(87, 3).lockFlags = LockFlag::kLocked;
    Record(87, 4).lockFlags = 0;
    using Pairs = std::vector<std::pair<int, int>>;
    // 3 tries 4 first, then goes down; a music with nothing unlocked is left out.
    EXPECT_EQ(Charts(0, 3), (Pairs{{87, 4}, {90, 2}}));
    Record(87, 4).lockFlags = LockFlag::kLocked;
    EXPECT_EQ(Charts(0, 3), (Pairs{{87, 2}, {90, 2}}));
    // Out-of-range arguments read as the top folder and NOVICE.
    EXPECT_EQ(Charts(206, 7), Charts(0, 0));
}

TEST_F(FolderCharts, CountsMusicsAndTheLowestMarks) {
    Start(Music(87, "ｱ"_sjis, {3, 3}) + Music(90, "ｲ"_sjis, {3}));
    Record(87, 0).clear1 = gamedata::ClearType::Perfect;
    Record(87, 0).grade1 = gamedata::ScoreGrade::S;
    Record(90, 0).clear1 = gamedata::ClearType::Complete;
    Record(90, 0).grade1 = gamedata::ScoreGrade::AA;
    const auto all = ComputeFolderStatistics({}, 0);
    EXPECT_EQ(all->At(0).GetCount(), 2u);
    EXPECT_EQ(all->At(0).lowestClearA, 2u);
    EXPECT_EQ(all->At(0).lowestGradeA, 6u);
    // A level folder counts every difficulty like NOVICE: a music with two charts there counts once.
    const auto level = ComputeFolderStatistics({}, 22);
    EXPECT_EQ(level->At(3).GetCount(), 2u);
    // One unplayed chart brings the lowest mark to 0.
    EXPECT_EQ(level->At(0).lowestClearA, 0u);
    const auto empty = ComputeFolderStatistics({}, 39);
    EXPECT_EQ(empty->At(2).GetCount(), 0u);
    EXPECT_EQ(empty->At(2).lowestGradeB, 0u);
}

class BuiltFolderCharts : public test::GameDataTest {
protected:
    BuiltFolderCharts() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(BuiltFolderCharts, TheZevuzovIzodFolderListsTheChartsStillToUnlockInTableOrder) {
    const std::vector<BlasterEntry> entries = gamedata::GameData<CBlasterInfoGameData>().GetEntries();
    std::vector<std::pair<int, int>> expected;
    for (const BlasterEntry& entry : entries)
        expected.emplace_back(entry.musicId, entry.difficulty);
    ASSERT_EQ(expected.size(), 244u);
    EXPECT_EQ(Charts(FolderId::kZevuzovIzod, gamedata::kChartNovice), expected);
    // An unlocked chart leaves the folder; the others keep their places.
    UnlockChart(entries[3].musicId, entries[3].difficulty);
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(Charts(FolderId::kZevuzovIzod, gamedata::kChartNovice), expected);
}

}  // namespace
}  // namespace MusicSelect

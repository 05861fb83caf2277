/*
 * Checks how a chart selection repairs ids that do not exist, when it carries a mix, and what
 * makes two selections equal. The selection tests boot the game data first, because validity
 * depends on the music tables. The last test covers the two range helpers with plain numbers and
 * needs no boot.
 */
#include "scene/music_select/model/chart_selection.h"

#include <gtest/gtest.h>

#include "tests/support/game_data_fixture.h"

namespace MusicSelect {
namespace {

class ChartSelectionTest : public test::GameDataTest {};

TEST_F(ChartSelectionTest, SetKeepsNoneAndNormalisesTheRest) {
    Boot();
    ChartSelection selection;
    // An unknown music falls back to 87, yet the chart asked for is kept.
    selection.Set(5000, 3);
    EXPECT_EQ(selection.musicId, 87);
    EXPECT_EQ(selection.chart, 3);
    // With no music there is no chart to keep either, so 7 becomes 0.
    selection.Set(gamedata::kNoMusic, 7);
    EXPECT_EQ(selection.musicId, gamedata::kNoMusic);
    EXPECT_EQ(selection.chart, 0);
    selection.Set(100, gamedata::kNoChart);
    EXPECT_EQ(selection.chart, gamedata::kNoChart);
}

TEST_F(ChartSelectionTest, OnlyTheGeneratedTrackMusicCarriesAMix) {
    Boot();
    EXPECT_TRUE(ChartSelection(gamedata::kGeneratedMusicId, 2, 55).IsMix(55));
    EXPECT_FALSE(ChartSelection(100, 2, 55).HasMix());
    ChartSelection copy;
    copy.Assign(ChartSelection(gamedata::kGeneratedMusicId, 1, 9));
    EXPECT_TRUE(copy.IsMix(9));
}

TEST_F(ChartSelectionTest, NormalizeAlwaysGivesARealChart) {
    Boot();
    ChartSelection none;
    none.Normalize();
    EXPECT_EQ(none.musicId, 87);
    // Charts 0 to 4 are real. A value outside becomes 0 instead of the nearest end: 5 gives 0, not
    // 4.
    const struct { int chart, expected; } cases[] = {{4, 4}, {5, 0}, {6, 0}, {-1, 0}};
    for (const auto& c : cases) {
        ChartSelection selection;
        // The fields are written directly because Set would already normalise them.
        selection.musicId = 10;
        selection.chart = c.chart;
        selection.mix = 3;
        selection.Normalize();
        EXPECT_EQ(selection.chart, c.expected) << c.chart;
        EXPECT_FALSE(selection.HasMix());
    }
}

TEST_F(ChartSelectionTest, SameNeedsTheSameMix) {
    Boot();
    const ChartSelection plain(gamedata::kGeneratedMusicId, 2);
    const ChartSelection mixed(gamedata::kGeneratedMusicId, 2, 1);
    EXPECT_NE(plain, mixed);
    EXPECT_NE(mixed, ChartSelection(gamedata::kGeneratedMusicId, 2, 2));
    EXPECT_EQ(mixed, ChartSelection(gamedata::kGeneratedMusicId, 2, 1));
}

TEST(HalfOpenRange, ClampsIntoTheRange) {
    EXPECT_EQ(ClampToHalfOpenRange(10, 0, 10), 9);
    EXPECT_EQ(ClampToHalfOpenRange(-3, 0, 10), 0);
    // An empty range has no valid value: the result, -1, lies below the lower bound and must not
    // be used as an index.
    EXPECT_EQ(ClampToHalfOpenRange(5, 0, 0), -1);
    EXPECT_TRUE(IsInHalfOpenRange(0, 0, 1));
    EXPECT_FALSE(IsInHalfOpenRange(1, 0, 1));
}

}  // namespace
}  // namespace MusicSelect

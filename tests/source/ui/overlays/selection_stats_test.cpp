#include <gtest/gtest.h>

#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/statistics_game_data.h"
#include "tests/support/game_data_fixture.h"
#include "ui/overlays/selection_stats.h"
#include "ui/overlays/system_overlay.h"

namespace {

class SelectionStats : public test::GameDataTest {
protected:
    SelectionStats() { Boot(); }
};

TEST_F(SelectionStats, AStageChosenWithoutACountdownHasNoLimitRatherThanTheStageBefore) {
    CStatisticsGameData& stats = gamedata::GameData<CStatisticsGameData>();
    stats.RecordCurrentStage(gamedata::SelectTimerReading{60, 15, -30});
    gamedata::GetStageResults().AddStage(StageRecord{});
    ASSERT_EQ(CmnSysOverlay::Find(), nullptr);

    RecordSelectionStats(60);
    EXPECT_EQ(stats.GetLastStageStats(), MusicSelectStatsEntry{});
    EXPECT_EQ(stats.GetLastStageStats().timeLimit, MusicSelectStatsEntry::kNoLimit);
    EXPECT_EQ(stats.GetStageStats(0), (MusicSelectStatsEntry{60, 15, 15}));
}

}  // namespace

/*
 * Checks what RecordSelectionStats keeps of the music select's countdown for a stage. It takes the
 * time limit from the system overlay if there is one, and the entry lands in the statistics of the
 * current stage.
 */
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
    // The third number of the resulting entry is 60 - 15 - 30 = 15. Adding a stage result then
    // moves on to the next stage, so the later record must leave this entry as it is.
    stats.RecordCurrentStage(gamedata::SelectTimerReading{60, 15, -30});
    gamedata::GetStageResults().AddStage(StageRecord{});
    ASSERT_EQ(CmnSysOverlay::Find(), nullptr);

    RecordSelectionStats();
    EXPECT_EQ(stats.GetLastStageStats(), MusicSelectStatsEntry{});
    EXPECT_EQ(stats.GetLastStageStats().timeLimit, MusicSelectStatsEntry::kNoLimit);
    EXPECT_EQ(stats.GetStageStats(0), (MusicSelectStatsEntry{60, 15, 15}));
}

// A battle's level select sets the countdown again; the premium clock sets none.
TEST_F(SelectionStats, TheLimitIsTheTimeTheCountdownWasLastSetTo) {
    constexpr struct {
        CmnSysOverlay::TimerMode mode;
        std::uint32_t setAgain;
        MusicSelectStatsEntry entry;
    } kRows[] = {
        {CmnSysOverlay::TimerMode::Seconds, 60, {60, 0, 60}},
        {CmnSysOverlay::TimerMode::Seconds, 20, {20, 0, 20}},
        {CmnSysOverlay::TimerMode::PremiumTime, 20, {}},
    };
    for (const auto& row : kRows) {
        CmnSysOverlay& overlay = CmnSysOverlay::Get(0, row.mode, 6);
        overlay.SetupTimer(60);
        // The second row sets 60 and then 20, and its entry must say 20.
        overlay.SetTime(row.setAgain, false);
        RecordSelectionStats();
        EXPECT_EQ(gamedata::GameData<CStatisticsGameData>().GetLastStageStats(), row.entry) << row.setAgain;
        // Each row needs an overlay made with its own timer mode, so the last one must be gone
        // first.
        CmnSysOverlay::Destroy();
    }
}

}  // namespace

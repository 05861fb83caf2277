/*
 * Keeps one entry of selection times per stage, keyed by the number of stages recorded when the
 * choice is made.
 */
#include "gamedata/stage/statistics_game_data.h"

#include <algorithm>

#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"

void CStatisticsGameData::RecordCurrentStage(std::optional<gamedata::SelectTimerReading> timer) {
    MusicSelectStatsEntry entry;
    if (timer && gamedata::IsNormalOperation() && CurrentGameMode() != gamedata::GameMode::PremiumTime) {
        entry.timeLimit = timer->setSeconds;
        // With 60 set, 20 left and a cut of -10, 30 seconds were spent.
        entry.secondsSpent = std::max(timer->cutSeconds - timer->secondsLeft + timer->setSeconds, 0);
        entry.secondsLeft = timer->secondsLeft;
    }
    // Must run before the stage's result is recorded, or the entry lands one index too high.
    m_stages[gamedata::GetStageResults().GetStageCount()] = entry;
}

const MusicSelectStatsEntry& CStatisticsGameData::GetLastStageStats() {
    // An empty map gets a default entry at index 0.
    return m_stages.empty() ? m_stages[0] : m_stages.rbegin()->second;
}

#pragma once

#include <cstdint>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/progress/result_bonus.h"
#include "ui/windows/music_unlock_window.h"

struct ChartRecord;
struct PlayerInfo;
struct StageRecord;

namespace scene {

// What a track earns, decided once when its result is built, so that how the result is shown (or skipped) cannot
// change it. Main thread only.

/// Blaster energy is in hundredths of a percent; a full gauge is 10000.
inline constexpr int kFullBlasterEnergy = 10000;
inline constexpr int kCardBlasterGain = 800;
inline constexpr int kExTrackGain = 20;

/// What decides the gains besides the stage and the player.
struct TrackRewardRules {
    int operationMode = 0;  ///< The cabinet's play-mode setting.
    gamedata::GameMode gameMode = gamedata::GameMode::Normal;
    gamedata::StartType startType = gamedata::StartType::Light;
    int blasterFactor = 10;  ///< Tenths.
    bool zudaRozudStageOpen = false;
};
TrackRewardRules ReadTrackRewardRules(const StageRecord& stage);

/// How a result writes a play into the chart's record.
struct ChartRecordRules {
    bool clearAsCrash = true;   ///< A clear on a course or rate gauge is recorded as a crash.
    bool raiseExScore = false;  ///< Whether the EX best may rise with the play.
    bool rateChart = true;      ///< Also the chart's Kelvance and radar, when their events are on.
};
/// The standard result's: the EX best rises on an S-CRITICAL play.
ChartRecordRules StandardChartRecordRules(const StageRecord& stage);
/// A battle's: the clear as played, the EX best while EX scores are shown.
ChartRecordRules BattleChartRecordRules(bool rateChart);

/// Writes the play into the chart's record: bests only rise, the play is counted.
void RecordPlayOnChart(ChartRecord& record, const StageRecord& stage, const ChartRecordRules& rules,
                       std::uint32_t nowSeconds);

}  // namespace scene

void UpdateMusicRecord(const StageRecord& stage, const scene::ChartRecordRules& rules);

/// Adds the gain to the player's blaster energy and gives what is still to be shown filling the gauge.
int ComputeBlasterGain(const StageRecord& stage, const scene::TrackRewardRules& rules, PlayerInfo& player);

namespace scene {

/// The same for the extra-track energy, in percent; an extra track uses the energy up.
int ApplyExTrackGain(const StageRecord& stage, const TrackRewardRules& rules, PlayerInfo& player);
/// Credits the packets and blocks of the bonus lines.
void CreditResultBonus(const ResultBonusList& bonus, PlayerInfo& player);
/// Counts an S-CRITICAL play of this week's music in the player's weekly list.
void RecordWeeklyMusicPlay(const StageRecord& stage, PlayerInfo& player);

}  // namespace scene

/// The charts whose lock state rose with this play; each is reported once.
std::vector<CMusicUnlockWindow::Entry> CollectNewlyUnlockedCharts();

namespace scene {

/// Everything that the standard result of a track pays, in the order it is paid.
struct TrackRewards {
    std::uint32_t kelvanceBefore = 0;
    /// The player's block balance before the bonus lines were credited: the balance that the result prints.
    std::uint32_t blocksBefore = 0;
    int blasterGain = 0;
    int exTrackGain = 0;  ///< Percent.
    ResultBonusList bonus;
    std::vector<CMusicUnlockWindow::Entry> unlocks;
};
/// Once a track. `before` is the chart record as it was before the play.
TrackRewards ApplyTrackRewards(const StageRecord& stage, const ChartRecord& before);
/// What a battle's result pays instead: the record, the bonus lines and the unlocks, and no gauge energy.
TrackRewards ApplyBattleTrackRewards(const StageRecord& stage, const ChartRecord& before, bool rateChart);

}  // namespace scene

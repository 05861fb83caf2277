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

/// Writes the play into the chart's record: bests only rise, the play is counted.
void RecordPlayOnChart(ChartRecord& record, const StageRecord& stage, std::uint32_t nowSeconds);

}  // namespace scene

/// Also the chart's rating and radar, when their events are on.
void UpdateMusicRecord(const StageRecord& stage);

/// Adds the gain to the player's blaster energy and gives what is still to be shown filling the gauge.
int ComputeBlasterGain(const StageRecord& stage, const scene::TrackRewardRules& rules, PlayerInfo& player);

namespace scene {

/// The same for the extra-track energy, in percent; an extra track uses the energy up.
int ApplyExTrackGain(const StageRecord& stage, const TrackRewardRules& rules, PlayerInfo& player);
/// Credits the blocks of the bonus lines.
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
    int blasterGain = 0;
    int exTrackGain = 0;  ///< Percent.
    ResultBonusList bonus;
    std::vector<CMusicUnlockWindow::Entry> unlocks;
};
/// Once a track. `before` is the chart record as it was before the play.
TrackRewards ApplyTrackRewards(const StageRecord& stage, const ChartRecord& before);

}  // namespace scene

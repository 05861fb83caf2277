#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "gamedata/base_game_data.h"

/// How the countdown of a selection went, in seconds.
struct MusicSelectStatsEntry {
    static constexpr std::uint32_t kNoLimit = 99;

    bool operator==(const MusicSelectStatsEntry&) const = default;

    std::uint32_t timeLimit = kNoLimit;
    std::uint32_t secondsSpent = 0;
    std::uint32_t secondsLeft = 0;
};

namespace gamedata {

/// The selection timer at the moment of the choice.
struct SelectTimerReading {
    int setSeconds = 0;
    int secondsLeft = 0;
    int cutSeconds = 0;  ///< What cutting it short has changed: 0 or less.
};

}  // namespace gamedata

/// The time that each selection of this credit took, for the play log. Main thread only.
class CStatisticsGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::Statistics;

    void Reset() override { m_stages.clear(); }
    void Clear() override { Reset(); }
    void PreReset() override { Reset(); }

    /// Pass no reading when there is no timer, or when it shows the premium time.
    void RecordCurrentStage(std::optional<gamedata::SelectTimerReading> timer);
    /// A missing entry is made.
    const MusicSelectStatsEntry& GetStageStats(int stageIndex) { return m_stages[stageIndex]; }
    const MusicSelectStatsEntry& GetLastStageStats();

private:
    std::map<int, MusicSelectStatsEntry> m_stages;
};

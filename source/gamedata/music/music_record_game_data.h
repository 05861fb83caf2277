#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/music/chart_lock_rules.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/service/common_request_wait.h"

namespace platform {
class PropertyNode;
}

/// The player's record of every chart, and whether each chart may be chosen. Main thread only.
class CMusicRecordGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::MusicRecord;
    static constexpr int kNoSkillLevel = -1;
    /// The most values that the service sends for a chart.
    static constexpr std::size_t kParamCount = 22;

    CMusicRecordGameData();

    void Initialize() override;
    /// Empties the records and opens the charts that need no unlock. Which those are may be about to change, so it
    /// first waits, up to 30 s, for a common request that is under way.
    void Reset() override;
    /// Starts the wait of the next Reset, for a caller that lets the frames go on meanwhile: it steps the wait once a
    /// frame until that is over, and the Reset then waits only for what may be left.
    void BeginResetWait() { m_resetWait.emplace(); }
    /// Once a frame after BeginResetWait: whether the wait is over.
    bool StepResetWait() { return !m_resetWait || m_resetWait->StepInFrame(); }
    /// For the reader of a reply: a common request that is queued behind it could never end.
    void ResetWithoutWaiting();

    bool ReadLoadMusicReply(platform::PropertyNode reply);
    /// Takes one chart's results in the service's order. Ignored when they name no chart.
    void ApplyRecordParams(std::span<const std::uint32_t, kParamCount> params);

    /// Null unless the music has a place in the tables and the chart is a slot.
    ChartRecord* GetChartRecord(int musicId, int chart);
    /// Chart 0 of all musics by id, then chart 1, and so on.
    std::span<ChartRecord> GetChartRecords() { return m_records; }
    /// The highest stored level of a cleared chart, or kNoLevel.
    int GetHighestClearedLevel() const { return m_highestClearedLevel; }

    // The selection rules. They take effect with the next recomputation of the lock flags.

    /// Whose level caps apply; kNoSkillLevel for none.
    void SetRulesSkillLevel(int skillLevel) { m_rulesSkillLevel = skillLevel; }
    /// Allows only the levels of one of the 26 battle ranges, in place of the level caps.
    void SetLevelRange(std::optional<int> rangeIndex) { m_levelRangeIndex = rangeIndex; }
    /// Sets the range and updates every chart's locks to follow it.
    void ApplyLevelRange(std::optional<int> rangeIndex);

    /// The rules as they stand, for updating many records in one go.
    gamedata::ChartLockRules GetLockRules() const;
    void UpdateLockFlags(ChartRecord& record);
    void UpdateAllLockFlags();
    /// Locks all the music's charts again.
    void ResetMusicUnlocks(int musicId);
    /// Opens every chart that needs no unlock.
    void OpenFreeCharts();

private:
    std::vector<ChartRecord> m_records;
    int m_rulesSkillLevel = kNoSkillLevel;
    std::optional<int> m_levelRangeIndex;
    int m_highestClearedLevel = gamedata::kNoLevel;
    std::optional<gamedata::CommonRequestWait> m_resetWait;
};

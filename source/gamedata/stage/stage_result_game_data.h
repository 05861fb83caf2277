#pragma once

#include <span>
#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/stage/stage_record.h"

namespace platform {
class PropertyNode;
}

/// The stages of this credit, in play order, and whether another may follow. Main thread only.
class CStageResultGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::StageResult;
    static constexpr int kCourseStageCount = 3;

    void Reset() override { m_stages.clear(); }
    /// One "track" node for each stage that is not saved yet; without a play id, for the last stage only.
    bool WriteSaveRequest(platform::PropertyNode request) const;

    void AddStage(const StageRecord& stage);
    /// After the service has taken a save request: the stages that it held.
    void MarkSent();
    /// Whether the service lacks a stage of this credit.
    bool HasUnsavedStage() const;

    /// Also the index of the coming stage.
    int GetStageCount() const { return static_cast<int>(m_stages.size()); }
    std::span<const StageRecord> GetStages() const { return m_stages; }
    /// Null when there is no such stage.
    const StageRecord* GetStage(int index) const;
    const StageRecord* GetLastStage() const { return GetStage(GetStageCount() - 1); }
    StageRecord* GetLastStage() { return m_stages.empty() ? nullptr : &m_stages.back(); }

    bool HasNextStage() const;
    /// Whether a credit that is over has earned one more track.
    bool CanGrantExtraTrack() const;
    /// Whether the next stage of a skill-analyzer course follows, without a selection.
    bool IsCourseContinuing() const;
    /// Whether a generated track was played.
    bool AnyStageMarked() const;

private:
    bool IsInSaveRequest(const StageRecord& stage) const;

    std::vector<StageRecord> m_stages;
};

namespace gamedata {

CStageResultGameData& GetStageResults();

}  // namespace gamedata

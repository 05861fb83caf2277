#pragma once

#include "scene/result/panels/result_panel.h"

struct StageRecord;

namespace scene {

// What a track does for the adventure map. Main thread only.

/// The progress that the track gives a mission of this kind; 0 when it is not satisfied. The kinds that count
/// players or turns may give 0 and still count as satisfied.
struct MissionOutcome {
    bool satisfied = false;
    int progress = 0;
};
MissionOutcome JudgeMission(int kind, int value, std::string_view text, const StageRecord& stage,
                            const ResultBlock& block);

}  // namespace scene

/// Adds the progress of every mission of the current map.
void UpdateAdventureMissions(const StageRecord& stage, const ResultBlock& block);

namespace scene {

/// Runs the missions and records the track's food; true when the result has something to show for it.
bool ApplyAdventureProgress(const StageRecord& stage, const ResultBlock& block);

}  // namespace scene

#pragma once

#include "scene/result/panels/result_panel.h"

struct ChartRecord;
struct StageRecord;

namespace scene {

/// The record of a chart that has none, or of a music id or chart outside the tables: all zero.
const ChartRecord& GetEmptyChartRecord();
/// The player's record of the stage's chart; null outside the tables, so that nothing is written there.
ChartRecord* FindStageChartRecord(const StageRecord& stage);
/// The record to compare with: the player's, or the empty one.
const ChartRecord& GetStageChartRecord(const StageRecord& stage);

}  // namespace scene

/// The count of one judgement class of one kind of point; 0 when the stage has none.
int GetJudgeCount(const StageRecord& stage, int group, int kind, int judgeClass);

namespace scene {

/// Reads the block from the stage and the chart record as it was before the play.
ResultBlock ReadResultBlock(const StageRecord& stage, const ChartRecord& before);

}  // namespace scene

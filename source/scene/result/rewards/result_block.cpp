/*
 * Flattens a stage's judgement counts, score and gauge, together with the chart's earlier record,
 * into the ResultBlock that the mission judging reads. The counts sit in a map keyed by group and
 * kind, then by judgement class; GetJudgeCount reads one cell and SumKinds adds several kinds. The
 * record lookups fall back to a shared empty record, so ReadResultBlock has something to compare
 * with even for a chart without one.
 */
#include "scene/result/rewards/result_block.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_record.h"

namespace {

// The kinds of point as the stage counts them: a group, then a kind within it.
constexpr int kButtonGroup = 1;
constexpr int kKnobGroup = 2;
constexpr int kChipKind = 1;
constexpr int kLongKinds[] = {2, 3};
constexpr int kKnobKinds[] = {1, 2, 3};

// Judgement classes, from early error to late error.
constexpr int kEarlyError = 1;
constexpr int kEarlyNear = 2;
constexpr int kEarlyCritical = 3;
constexpr int kEarlySCritical = 4;
// Read for long notes and knobs, whose hits are counted in this one class; the chip counts do not
// use it.
constexpr int kHeldCritical = 5;
constexpr int kLateSCritical = 6;
constexpr int kLateCritical = 7;
constexpr int kLateNear = 8;
constexpr int kLateError = 10;

constexpr float kGaugeScale = 10000.0f;

int SumKinds(const StageRecord& stage, int group, std::span<const int> kinds, int judgeClass) {
    int sum = 0;
    for (const int kind : kinds)
        sum += GetJudgeCount(stage, group, kind, judgeClass);
    return sum;
}

}  // namespace

namespace scene {

// Built on the first call and kept until the program ends, so the reference may be held.
const ChartRecord& GetEmptyChartRecord() {
    static const ChartRecord empty = [] {
        ChartRecord record;
        record.lockFlags = 0;
        return record;
    }();
    return empty;
}

// Null for a negative music id or a difficulty outside 0 to kChartCount - 1, checked before the
// lookup; callers must test the result.
ChartRecord* FindStageChartRecord(const StageRecord& stage) {
    if (stage.musicId < 0 || stage.difficulty < 0 || stage.difficulty >= gamedata::kChartCount)
        return nullptr;
    return gamedata::GameData<CMusicRecordGameData>().GetChartRecord(stage.musicId, stage.difficulty);
}

// Gives a reference, not a copy: a caller that needs the values from before a write must copy them
// first, as CResultScene::PayRewards does into m_before.
const ChartRecord& GetStageChartRecord(const StageRecord& stage) {
    const ChartRecord* record = FindStageChartRecord(stage);
    return record ? *record : GetEmptyChartRecord();
}

}  // namespace scene

// A missing group, kind or class means that nothing was counted there and reads as 0.
int GetJudgeCount(const StageRecord& stage, int group, int kind, int judgeClass) {
    const auto classes = stage.judgeCounts.find({group, kind});
    if (classes == stage.judgeCounts.end())
        return 0;
    const auto count = classes->second.find(judgeClass);
    return count == classes->second.end() ? 0 : static_cast<int>(count->second);
}

namespace scene {

// `before` must be the record from before this track was written, or the track would be compared
// with itself.
ResultBlock ReadResultBlock(const StageRecord& stage, const ChartRecord& before) {
    const auto chip = [&](int judgeClass) { return GetJudgeCount(stage, kButtonGroup, kChipKind, judgeClass); };
    const auto longs = [&](int judgeClass) { return SumKinds(stage, kButtonGroup, kLongKinds, judgeClass); };
    const auto knobs = [&](int judgeClass) { return SumKinds(stage, kKnobGroup, kKnobKinds, judgeClass); };

    ResultBlock block;
    block.score = static_cast<std::int32_t>(stage.score);
    block.exScore = static_cast<std::int32_t>(stage.exScore);
    block.maxChain = static_cast<std::int32_t>(stage.maxChain);
    // Negative values are raised to 0, here and for the record's grades and clear type below.
    block.grade = std::max(0, static_cast<int>(stage.grade));
    block.clearType = std::max(0, static_cast<int>(stage.clearType));
    block.difficulty = stage.difficulty;
    block.level = GetShownStageLevel(stage, stage.difficulty);
    const bool god = stage.display.gaugeType == gamedata::GaugeType::ExSkillAnalyzer;
    // The gauge is clamped to 0 to 1 before scaling, so 0.5 becomes 5000 and 1.2 becomes 10000.
    block.gaugeRate =
        static_cast<std::int32_t>(std::clamp(god ? stage.effectiveGauge : stage.gauge, 0.0f, 1.0f) * kGaugeScale);
    const bool random = stage.display.random;
    const bool mirror = stage.display.mirror;
    // 0 is neither, 1 random, 2 mirror, 3 both; sRandom gives 4 whatever the other two say.
    block.playOption = stage.display.sRandom ? 4 : (random ? 1 : 0) + (mirror ? 2 : 0);

    block.earlyErrors = chip(kEarlyError);
    block.earlyNears = chip(kEarlyNear);
    block.earlyCriticals = chip(kEarlyCritical);
    block.lateCriticals = chip(kLateCritical);
    block.lateNears = chip(kLateNear);
    block.sCriticalChips = chip(kEarlySCritical) + chip(kLateSCritical);
    block.criticalChips = chip(kEarlyCritical) + chip(kLateCritical);
    block.nearChips = chip(kEarlyNear) + chip(kLateNear);
    block.chipErrors = chip(kEarlyError) + chip(kLateError);
    block.longCriticals = longs(kHeldCritical);
    block.longErrors = longs(kLateError);
    block.knobCriticals = knobs(kHeldCritical);
    block.knobErrors = knobs(kLateError);
    // Held criticals of long notes and knobs count as S-criticals here, while `critical` and
    // `near` below cover chips alone.
    block.sCriticalTotal = block.sCriticalChips + block.longCriticals + block.knobCriticals;
    block.critical = block.criticalChips;
    block.near = block.nearChips;
    // Long and knob errors have no early share, so they all count as late. With 3 chip errors, 1
    // of them early, 2 long and 1 knob error, this gives 1 + 2 + 3 - 1 = 5, and the total is 6.
    block.lateErrors = block.knobErrors + block.longErrors + block.chipErrors - block.earlyErrors;
    block.errorTotal = block.lateErrors + block.earlyErrors;

    // The two `prevBest` values are taken as BestOfTwo, while the `best` ones come straight from
    // the record's first set of fields.
    block.prevBestScore = static_cast<std::int32_t>(GetRecordBestScore(before, gamedata::RecordKind::BestOfTwo));
    block.bestExScore = static_cast<std::int32_t>(before.exScore1);
    block.prevBestGrade = std::max(0, static_cast<int>(GetRecordBestValue(before, gamedata::RecordKind::BestOfTwo)));
    block.bestGrade = std::max(0, static_cast<int>(before.grade1));
    block.bestClearType = std::max(0, static_cast<int>(before.clear1));
    return block;
}

}  // namespace scene

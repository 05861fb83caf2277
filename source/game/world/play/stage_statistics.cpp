/*
 * Reduces a play's judgements to the counts, tables, timing histogram and rates of a stage record.
 * Each judged point is classified by row, column and kind and added to the matching totals. The
 * rates are worked out from the tables afterwards, so the counting must be complete by then.
 */
#include "game/world/play/stage_statistics.h"

#include <cmath>
#include <numeric>

#include "chart/model/fumen_records.h"
#include "gamedata/stage/stage_record.h"

namespace Game {
namespace {

constexpr int kCentreTiming = StageRecord::kTimingCount / 2;
constexpr float kTimingStep = 1.0f / 60;
constexpr std::int64_t kSlamsPerKnobPoint = 10;

int RowOf(JudgePointKind kind) {
    // Long points are tested first, so they share one row whichever device they belong to.
    if (IsLongPoint(kind))
        return gamedata::JudgeTable::kLong;
    if (IsSlam(kind))
        return gamedata::JudgeTable::kKnobSlam;
    return kind == JudgePointKind::KnobTick ? gamedata::JudgeTable::kKnobTick : gamedata::JudgeTable::kChip;
}

int ColumnOf(JudgeLane lane) {
    if (lane.device == JudgeLane::Device::Knob)
        return lane.number == kSideRight ? gamedata::JudgeTable::kRightKnobColumn
                                         : gamedata::JudgeTable::kLeftKnobColumn;
    // An unknown button lane is counted in the first button column, which keeps the index inside
    // the table.
    const bool known = lane.number >= kLaneBtA && lane.number <= kLaneFxR;
    return gamedata::JudgeTable::kFirstButtonColumn + (known ? lane.number - kLaneBtA : 0);
}

gamedata::JudgedPointKind ToRecordedKind(JudgePointKind kind) {
    constexpr int kButtonTag = 1;
    constexpr int kKnobTag = 2;
    const int number = static_cast<int>(kind);
    // Knob kinds are numbered from LongRatio, so LongRatio itself becomes 0; the tag keeps them
    // apart from buttons with the same number.
    if (IsKnobPoint(kind))
        return {kKnobTag, number - static_cast<int>(JudgePointKind::LongRatio)};
    return {kind == JudgePointKind::None ? 0 : kButtonTag, number};
}

/// Nothing for a held point that is off centre.
std::optional<int> TimingOf(const JudgeResult& hit) {
    const float distance = std::abs(hit.offset);
    // A near is 3 steps out regardless of its distance. Other hits get 2 from two frames, 1 from
    // one frame and 0 below that, so 0.020 s gives 1.
    const int steps = IsNear(hit.type) ? 3 : distance >= 2 * kTimingStep ? 2 : distance >= kTimingStep ? 1 : 0;
    if (hit.type == JudgeType::CriticalHold && steps != 0)
        return std::nullopt;
    // The side comes from the order of JudgeType, not from the offset's sign: types before
    // CriticalHold fall below the centre, the rest at or above it.
    return kCentreTiming + (hit.type < JudgeType::CriticalHold ? -steps : steps);
}

void Count(const JudgeResult& result, StageRecord& stage) {
    ++stage.judgeCounts[ToRecordedKind(result.kind)][static_cast<int>(result.type)];
    const auto tally = [&](std::uint32_t& count, gamedata::JudgeTable& table) {
        ++count;
        ++table.counts[RowOf(result.kind)][ColumnOf(result.lane)];
    };
    // Errors leave here, so they never reach the timing histogram.
    if (IsError(result.type))
        return tally(stage.errorCount, stage.errorTable);
    if (IsNear(result.type))
        tally(stage.nearCount, stage.nearTable);
    else
        tally(stage.criticalCount, stage.criticalTable);
    // The condition adds 0 or 1; held criticals are left out.
    stage.sCriticalCount += IsSCritical(result.type) && result.type != JudgeType::CriticalHold;
    if (const std::optional<int> timing = TimingOf(result))
        ++stage.timingCounts[*timing];
}

float RateOf(const StageRecord& stage, int row) {
    const auto sum = [row](const gamedata::JudgeTable& table) {
        return std::accumulate(table.counts[row].begin(), table.counts[row].end(), 0);
    };
    const int criticals = sum(stage.criticalTable);
    const int nears = sum(stage.nearTable);
    // A critical earns 10, a near 5 and an error 0: 8 criticals, 1 near and 1 error give 85 / 10 =
    // 8.5. The minimum divisor of 1 makes an empty row 0.
    return static_cast<float>(10 * criticals + 5 * nears) / std::max(1, criticals + nears + sum(stage.errorTable));
}

}  // namespace

// Counts are added to what the record already holds, so it must arrive with them at zero to
// describe a single play.
void CountJudgements(const JudgeResultMap& results, StageRecord& stage) {
    for (const auto& [noteId, points] : results) {
        for (const JudgeResult& result : points) {
            if (IsJudged(result.type))
                Count(result, stage);
        }
    }
    stage.buttonRate = RateOf(stage, gamedata::JudgeTable::kChip);
    stage.longRate = RateOf(stage, gamedata::JudgeTable::kLong);
    // The service expects the mean, even of a chart without slams.
    stage.knobRate =
        (RateOf(stage, gamedata::JudgeTable::kKnobTick) + RateOf(stage, gamedata::JudgeTable::kKnobSlam)) * 0.5f;
}

std::int64_t KnobPointsOf(std::uint32_t slamCount) {
    // Rounds up: 0 slams give 0, 1 to 10 give 1, and 11 give 2. The 64-bit constant widens the sum
    // before 1 is subtracted.
    return (slamCount + kSlamsPerKnobPoint - 1) / kSlamsPerKnobPoint;
}

}  // namespace Game

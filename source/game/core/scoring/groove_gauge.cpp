/*
 * Turns judgements into a gauge value and into whether the gauge is cleared or dead. The
 * constructor weighs the chart's notes and fixes one rate for each judge type, so gains share out
 * the kind's total while losses keep their size. ApplyJudgement builds each new record from the
 * latest one, which the queries also read. The history is never empty, because Rewind puts the
 * start record back when nothing else is left.
 */
#include "game/core/scoring/groove_gauge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/scoring/history.h"

namespace Game {
namespace {

constexpr float kFullGauge = 100.0f;
/// Below this value losses are softened.
constexpr float kLowGauge = 30.0f;

float WeightOf(const GaugeWeights& weights, JudgePointKind kind) {
    if (kind == JudgePointKind::Chip)
        return weights.chip;
    if (IsLongPoint(kind))
        return weights.longNote;
    if (IsSlam(kind))
        return weights.knobSlam;
    return kind == JudgePointKind::KnobTick ? weights.knobTick : 0.0f;
}

float RoundDown(float value, std::uint32_t decimalPlaces) {
    if (decimalPlaces == 0)
        return value;
    const auto scale = static_cast<float>(std::pow(10.0, decimalPlaces));
    return std::floor(value * scale) / scale;
}

float SumWeights(const GaugeWeights& weights, const NoteList& notes) {
    float sum = 0.0f;
    for (const auto& note : notes) {
        const std::vector<JudgePoint>& points = note->GetJudgePoints();
        if (!points.empty() && IsLongPoint(points.front().kind)) {
            sum += static_cast<float>(points.size()) * weights.longNote;
            continue;
        }
        for (const JudgePoint& point : points)
            sum += WeightOf(weights, point.kind);
    }
    return sum;
}

// Losses are not scaled by the chart: an ERROR costs the same in a short song as in a long one.
GaugeRates ComputeGaugeRates(GaugeKindLevel gauge, const NoteList& notes) {
    const GaugeParams params = GetGaugeParams(gauge);
    const float weight = SumWeights(params.gain, notes);
    // With a total of 200 and a weight sum of 400 the unit is 0.5, so before rounding a multiplier
    // of 1 gives 0.5 for a weight of 1 and 0.125 for 0.25.
    const float unit = weight > 0.0f ? params.total / weight : 0.0f;

    GaugeRates rates = GetGaugeRateMultipliers(gauge);
    for (float& rate : rates)
        rate = RoundDown(rate > std::numeric_limits<float>::epsilon() ? rate * unit : rate, params.decimalPlaces);
    return rates;
}

}  // namespace

GrooveGauge::GrooveGauge(GaugeKindLevel gauge, std::optional<float> startValue, const NoteList& notes, bool latestOnly)
    : m_params(GetGaugeParams(gauge)), m_rates(ComputeGaugeRates(gauge, notes)), m_latestOnly(latestOnly) {
    m_start.value = startValue.value_or(m_params.startValue);
    m_start.cleared = m_start.value >= m_params.clearThreshold;
    if (!latestOnly)
        m_history.reserve(CountJudgePoints(notes) + 1);
    m_history.push_back(m_start);
}

float GrooveGauge::GetChange(JudgePointKind kind, JudgeType type) const {
    const float rate = m_rates[IndexOf(type)];
    if (rate > 0.0f)
        return WeightOf(m_params.gain, kind) * rate;

    const float value = GetLatest().value;
    const float atZero = m_params.lowGaugeDamageFactor;
    // At a value of 15 with a lowGaugeDamageFactor of 0.5 this is 0.5 + 0.5 * 15 / 30 = 0.75.
    const float factor = value >= kLowGauge ? 1.0f : atZero + (1.0f - atZero) * value / kLowGauge;
    return WeightOf(m_params.loss, kind) * factor * rate;
}

void GrooveGauge::ApplyJudgement(const JudgePoint& point, const JudgeResult& result, float time) {
    // A dead gauge stays dead at value 0, since only a living one replaces these defaults.
    GaugeRecord record{.time = time, .dead = true};
    if (!IsDead()) {
        const float sum = GetLatest().value + RoundDown(GetChange(point.kind, result.type), m_params.decimalPlaces);
        record.value = std::clamp(sum, 0.0f, kFullGauge);
        record.dead = m_params.diesAtZero && sum <= 0.0f;
    }
    record.cleared = record.value >= m_params.clearThreshold;

    if (m_latestOnly)
        m_history.back() = record;
    else
        m_history.push_back(record);
}

void GrooveGauge::Rewind(float time) {
    if (!m_latestOnly)
        RewindHistory(m_history, time, m_start);
}

void GrooveGauge::Crash() {
    // Keeping the time lets Rewind drop this record just as it would have dropped the one
    // replaced.
    m_history.back() = {.time = GetLatest().time, .dead = true};
}

}  // namespace Game

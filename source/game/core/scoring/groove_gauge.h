#pragma once

#include <optional>
#include <vector>

#include "game/core/notes/game_object.h"
#include "game/core/scoring/gauge_params.h"

namespace Game {

struct GaugeRecord {
    float time = 0.0f;
    float value = 0.0f;  ///< 0 to 100
    bool cleared = false;
    bool dead = false;
};

/// The meter that decides whether a track is cleared.
class GrooveGauge {
public:
    /// The notes size the gains. With `latestOnly` the history never holds more than the current record.
    GrooveGauge(GaugeKindLevel gauge, std::optional<float> startValue, const NoteList& notes, bool latestOnly = false);

    void ApplyJudgement(const JudgePoint& point, const JudgeResult& result, float time);
    /// Forgets what happened after `time`. Does nothing with `latestOnly`.
    void Rewind(float time);
    /// Empties and kills the gauge, whatever its kind.
    void Crash();

    const GaugeParams& GetParams() const { return m_params; }
    /// The start, then one record for each judgement.
    const std::vector<GaugeRecord>& GetHistory() const { return m_history; }
    const GaugeRecord& GetLatest() const { return m_history.back(); }
    bool IsCleared() const { return GetLatest().cleared && !GetLatest().dead; }
    bool IsDead() const { return GetLatest().dead; }

private:
    float GetChange(JudgePointKind kind, JudgeType type) const;

    GaugeParams m_params;
    GaugeRates m_rates;
    GaugeRecord m_start;
    std::vector<GaugeRecord> m_history;
    bool m_latestOnly;
};

}  // namespace Game

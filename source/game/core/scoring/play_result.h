#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "game/core/fwd.h"
#include "gamedata/music/score_marks.h"

namespace Game {

/// A moment of a play: now, a record's index as NoteScorer counts them, or a time on the judge clock.
using ScoreSelector = std::variant<std::monostate, std::int32_t, float>;

/// How a play stands, be it the player's or the computer's.
class IGameFumenPlayResult {
public:
    virtual ~IGameFumenPlayResult() = default;

    virtual bool IsFinished() const = 0;
    /// 0 to 1.
    virtual float GetProgress() const = 0;

    virtual gamedata::ScoreGrade GetReachableGrade() const = 0;
    /// The same, but never below D.
    virtual gamedata::ScoreGrade GetGrade() const = 0;
    virtual std::int32_t GetScore() const = 0;
    virtual std::int32_t GetExScore() const = 0;
    virtual std::int32_t GetExScoreRate() const = 0;
    virtual std::int32_t GetScoreUpdateCount() const = 0;
    virtual std::int32_t GetChain() const = 0;
    virtual std::int32_t GetMaxChain() const = 0;
    virtual std::int32_t GetScoreAt(ScoreSelector moment) const = 0;
    virtual std::int32_t GetExScoreAt(ScoreSelector moment) const = 0;
    virtual std::int32_t GetExScoreRateAt(ScoreSelector moment) const = 0;

    virtual float GetGaugeValue() const = 0;
    virtual float GetBackupGaugeValue() const = 0;
    virtual bool IsCleared() const = 0;
    virtual bool IsFailed() const = 0;
    virtual bool IsOnBackupGauge() const = 0;

    virtual bool IsCompletedWithoutMiss() const = 0;
    virtual bool IsCompletedAllCritical() const = 0;
    virtual bool IsCompletedAllSCritical() const = 0;
    virtual bool IsNoMissSoFar() const = 0;
    virtual bool IsAllCriticalSoFar() const = 0;
    virtual bool IsAllSCriticalSoFar() const = 0;
};

/// The answers that follow from a scorer and its gauges, any of which may be missing.
class ScoredPlayResult : public IGameFumenPlayResult {
public:
    gamedata::ScoreGrade GetReachableGrade() const override;
    gamedata::ScoreGrade GetGrade() const override;
    std::int32_t GetScore() const override { return GetScoreAt({}); }
    std::int32_t GetExScore() const override { return GetExScoreAt({}); }
    std::int32_t GetExScoreRate() const override { return GetExScoreRateAt({}); }
    std::int32_t GetScoreUpdateCount() const override;
    std::int32_t GetChain() const override;
    std::int32_t GetMaxChain() const override;
    std::int32_t GetScoreAt(ScoreSelector moment) const override;
    std::int32_t GetExScoreAt(ScoreSelector moment) const override;
    std::int32_t GetExScoreRateAt(ScoreSelector moment) const override;

    float GetGaugeValue() const override;
    float GetBackupGaugeValue() const override;
    bool IsCleared() const override;
    bool IsFailed() const override;
    bool IsOnBackupGauge() const override;

    bool IsCompletedWithoutMiss() const override { return IsChartCompleted() && IsNoMissSoFar(); }
    bool IsCompletedAllCritical() const override { return IsChartCompleted() && IsAllCriticalSoFar(); }
    bool IsCompletedAllSCritical() const override { return IsChartCompleted() && IsAllSCriticalSoFar(); }
    bool IsNoMissSoFar() const override;
    bool IsAllCriticalSoFar() const override;
    bool IsAllSCriticalSoFar() const override;

protected:
    /// Whether no judgement is to come.
    virtual bool IsChartCompleted() const = 0;
    /// The backup once the main gauge is dead; null without gauges.
    const GrooveGauge* GetGaugeInEffect() const;

    std::shared_ptr<NoteScorer> m_scorer;
    std::shared_ptr<GrooveGauge> m_gauge;
    std::shared_ptr<GrooveGauge> m_backupGauge;
};

/// How much of a chart has passed at `time`, not clamped; 1 for a chart without length.
constexpr float GetChartFraction(float time, float endTime) {
    return endTime > 0.0f ? time / endTime : 1.0f;
}

}  // namespace Game

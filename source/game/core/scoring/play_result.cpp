/*
 * Answers questions about a play from its scorer and its main and backup gauges, without changing
 * them. Score queries for a given moment go through ReadAt, and the others read the latest record.
 * Each pointer is checked first, so a missing scorer or gauge gives a fixed fallback. The backup
 * gauge takes over the clear decision only once the main one is dead.
 */
#include "game/core/scoring/play_result.h"

#include "game/core/scoring/groove_gauge.h"
#include "game/core/scoring/note_scorer.h"

namespace Game {
namespace {

// An index goes through `byIndex` and not through `field`, because the scorer's getters read index
// 0 differently: the start for the score, the latest record for the EX values. A time before the
// first record gives 0, and an empty selector means now.
std::int32_t ReadAt(const NoteScorer* scorer, ScoreSelector moment, std::int32_t ScoreRecord::*field,
                    std::int32_t (NoteScorer::*byIndex)(std::int32_t) const) {
    if (!scorer)
        return 0;
    if (const auto* index = std::get_if<std::int32_t>(&moment))
        return (scorer->*byIndex)(*index);
    const auto* time = std::get_if<float>(&moment);
    const ScoreRecord* record = time ? scorer->FindRecord(*time) : &scorer->GetLatest();
    return record ? record->*field : 0;
}

}  // namespace

gamedata::ScoreGrade ScoredPlayResult::GetReachableGrade() const {
    return m_scorer ? m_scorer->GetLatest().grade : gamedata::ScoreGrade::None;
}

// Differs from GetReachableGrade only when there is no scorer.
gamedata::ScoreGrade ScoredPlayResult::GetGrade() const {
    return m_scorer ? m_scorer->GetLatest().grade : gamedata::ScoreGrade::D;
}

// A scorer without judgements already reports 1 for its start record, so 0 means that there is
// none.
std::int32_t ScoredPlayResult::GetScoreUpdateCount() const {
    return m_scorer ? m_scorer->GetUpdateCount() : 0;
}

std::int32_t ScoredPlayResult::GetChain() const {
    return m_scorer ? m_scorer->GetLatest().chain : 0;
}

std::int32_t ScoredPlayResult::GetMaxChain() const {
    return m_scorer ? m_scorer->GetLatest().maxChain : 0;
}

std::int32_t ScoredPlayResult::GetScoreAt(ScoreSelector moment) const {
    return ReadAt(m_scorer.get(), moment, &ScoreRecord::score, &NoteScorer::GetScoreAt);
}

std::int32_t ScoredPlayResult::GetExScoreAt(ScoreSelector moment) const {
    return ReadAt(m_scorer.get(), moment, &ScoreRecord::exScore, &NoteScorer::GetExScoreAt);
}

std::int32_t ScoredPlayResult::GetExScoreRateAt(ScoreSelector moment) const {
    return ReadAt(m_scorer.get(), moment, &ScoreRecord::exRate, &NoteScorer::GetExRateAt);
}

// Stays with the main gauge even after the backup has taken over, and then gives 0.
float ScoredPlayResult::GetGaugeValue() const {
    return m_gauge ? m_gauge->GetLatest().value : 0.0f;
}

float ScoredPlayResult::GetBackupGaugeValue() const {
    return m_backupGauge ? m_backupGauge->GetLatest().value : 0.0f;
}

bool ScoredPlayResult::IsCleared() const {
    const GrooveGauge* gauge = GetGaugeInEffect();
    return gauge && gauge->IsCleared();
}

bool ScoredPlayResult::IsFailed() const {
    // With a backup present, the death of the main gauge alone is not a failure.
    const GrooveGauge* last = m_backupGauge ? m_backupGauge.get() : m_gauge.get();
    return last && last->IsDead();
}

bool ScoredPlayResult::IsOnBackupGauge() const {
    return m_gauge && m_backupGauge && m_gauge->IsDead();
}

bool ScoredPlayResult::IsNoMissSoFar() const {
    return m_scorer && m_scorer->IsNoMissSoFar();
}

bool ScoredPlayResult::IsAllCriticalSoFar() const {
    return m_scorer && m_scorer->IsAllCriticalSoFar();
}

bool ScoredPlayResult::IsAllSCriticalSoFar() const {
    return m_scorer && m_scorer->IsAllSCriticalSoFar();
}

const GrooveGauge* ScoredPlayResult::GetGaugeInEffect() const {
    return IsOnBackupGauge() ? m_backupGauge.get() : m_gauge.get();
}

}  // namespace Game

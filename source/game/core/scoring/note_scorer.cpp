/*
 * Adds up the score, EX score and chain of a play, one judgement at a time. The constructor
 * derives the highest totals from the chart, and AddJudgement copies the latest record, updates it
 * and scales it against those totals. Each record is therefore complete in itself, so Rewind only
 * has to cut the history and the lookups only have to pick a record.
 */
#include "game/core/scoring/note_scorer.h"

#include <algorithm>

#include "game/core/scoring/history.h"

namespace Game {
namespace {

constexpr JudgePointTable kScoreUnits = {0, 0, 5, 10, 10, 10, 10, 10, 5, 0, 0};
constexpr JudgePointTable kExPoints = {0, 0, 2, 4, 5, 2, 5, 4, 2, 0, 0};
constexpr std::int32_t kUnitsPerPoint = kScoreUnits[IndexOf(JudgeType::SCriticalLate)];

// The product is taken in 64 bits so that it does not overflow 32, and the division drops the
// fraction. `whole` must not be 0, which is why the constructor raises both maxima to at least 1.
std::int32_t ToScore(std::int32_t part, std::int32_t whole) {
    return static_cast<std::int32_t>(std::int64_t{part} * gamedata::kPerfectScore / whole);
}

}  // namespace

const JudgePointTable& GetScoreUnitTable() {
    return kScoreUnits;
}

const JudgePointTable& GetExScoreTable() {
    return kExPoints;
}

std::int32_t GetBestValue(const JudgePointTable& table, const JudgePoint& point) {
    // The order matters: a point whose windows hold both types is worth its SCriticalLate value.
    for (const JudgeType best : {JudgeType::SCriticalLate, JudgeType::CriticalHold}) {
        if (point.windows.Contains(best))
            return table[IndexOf(best)];
    }
    return 0;
}

gamedata::ScoreGrade ScoreGradeOf(std::int32_t score) {
    return score < 0 ? gamedata::ScoreGrade::None : GetTotalScoreGrade(score, gamedata::kPerfectScore);
}

NoteScorer::NoteScorer(const NoteList& notes, bool latestOnly)
    : m_pointCount(CountJudgePoints(notes)), m_latestOnly(latestOnly) {
    for (const auto& note : notes) {
        for (const JudgePoint& point : note->GetJudgePoints())
            m_maxExScore += GetBestValue(kExPoints, point);
    }
    m_maxExScore = std::max(m_maxExScore, 1);
    m_totalUnits = std::max(static_cast<std::int32_t>(m_pointCount) * kUnitsPerPoint, 1);
    if (!latestOnly)
        m_history.reserve(m_pointCount + 1);
    m_history.emplace_back();
}

void NoteScorer::AddJudgement(const JudgePoint& point, JudgeType type, float time) {
    ScoreRecord record = GetLatest();
    record.time = time;

    // Only a miss that ends a running chain is a break: hit, hit, miss, miss counts one.
    if (!IsHit(type) && record.chain > 0)
        ++record.chainBreaks;
    record.chain = IsHit(type) ? record.chain + 1 : 0;
    record.maxChain = std::max(record.maxChain, record.chain);
    record.noMiss &= IsHit(type);
    record.allCritical &= IsCritical(type);
    record.allSCritical &= IsSCritical(type);

    const std::int32_t units = kScoreUnits[IndexOf(type)];
    const std::int32_t exPoints = kExPoints[IndexOf(type)];
    record.units = std::clamp(record.units + units, 0, m_totalUnits);
    record.exScore = std::clamp(record.exScore + exPoints, 0, m_maxExScore);
    // A scorer that keeps only its latest record loses nothing: its best reachable score and grade stay whole.
    if (!m_latestOnly) {
        // The loss is the gap to this point's best value. If that is 10 and the judgement brings
        // 5, then 5 units are lost, and out of 100 in total 95 percent of the perfect score stays
        // reachable.
        record.lostUnits = std::clamp(record.lostUnits + GetBestValue(kScoreUnits, point) - units, 0, m_totalUnits);
        record.lostExScore =
            std::clamp(record.lostExScore + GetBestValue(kExPoints, point) - exPoints, 0, m_maxExScore);
    }
    record.score = ToScore(record.units, m_totalUnits);
    record.maxPossibleScore = ToScore(m_totalUnits - record.lostUnits, m_totalUnits);
    record.exRate = ToScore(record.exScore, m_maxExScore);
    record.grade = ScoreGradeOf(record.maxPossibleScore);

    if (m_latestOnly) {
        m_history.back() = record;
        ++m_overwrites;
    } else {
        m_history.push_back(record);
    }
}

void NoteScorer::Rewind(float time) {
    if (!m_latestOnly)
        RewindHistory(m_history, time, ScoreRecord{});
}

const ScoreRecord* NoteScorer::FindRecord(float time) const {
    // Searching from the back finds the last of several records with the same time.
    const auto found = std::find_if(m_history.rbegin(), m_history.rend(),
                                    [&](const ScoreRecord& record) { return record.time <= time; });
    return found != m_history.rend() ? &*found : nullptr;
}

std::int32_t NoteScorer::GetUpdateCount() const {
    // Without a rewind, three judgements give 4 in either mode: four records, or one record and
    // three overwrites.
    return static_cast<std::int32_t>(m_history.size()) + m_overwrites;
}

std::int32_t NoteScorer::GetMaxPossibleScore() const {
    // The start record holds 0 here, which is no real answer. With `latestOnly` the size stays 1,
    // and as nothing is counted as lost the perfect score is right there too.
    return m_history.size() > 1 ? GetLatest().maxPossibleScore : gamedata::kPerfectScore;
}

const ScoreRecord& NoteScorer::At(std::int32_t index) const {
    return m_history[std::clamp(index, 0, static_cast<std::int32_t>(m_history.size()) - 1)];
}

}  // namespace Game

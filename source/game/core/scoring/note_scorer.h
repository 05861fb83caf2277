#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/notes/game_object.h"
#include "gamedata/stage/grades.h"

namespace Game {

/// What each JudgeType is worth.
using JudgePointTable = std::array<std::int32_t, kJudgeTypeCount>;

const JudgePointTable& GetScoreUnitTable();
const JudgePointTable& GetExScoreTable();
/// The most that a point can be worth.
std::int32_t GetBestValue(const JudgePointTable& table, const JudgePoint& point);

/// None for a negative score.
gamedata::ScoreGrade ScoreGradeOf(std::int32_t score);

struct ScoreRecord {
    float time = 0.0f;
    std::int32_t chain = 0;
    std::int32_t chainBreaks = 0;
    std::int32_t maxChain = 0;
    std::int32_t units = 0;
    std::int32_t lostUnits = 0;
    std::int32_t score = 0;
    std::int32_t maxPossibleScore = 0;  ///< 0 in the start record: ask the scorer
    std::int32_t exScore = 0;
    std::int32_t lostExScore = 0;
    std::int32_t exRate = 0;  ///< of the highest EX score, out of kPerfectScore
    bool noMiss = true;
    bool allCritical = true;
    bool allSCritical = true;
    gamedata::ScoreGrade grade = gamedata::ScoreGrade::S;  ///< of `maxPossibleScore`
};

/// Keeps score, EX score and chain of one play.
class NoteScorer {
public:
    /// With `latestOnly` the history never holds more than the current record, and lost units and EX points are not
    /// counted, so the best reachable score stays whole.
    explicit NoteScorer(const NoteList& notes, bool latestOnly = false);

    void AddJudgement(const JudgePoint& point, JudgeType type, float time);
    /// Forgets what happened after `time`. Does nothing with `latestOnly`.
    void Rewind(float time);

    /// The start, then one record for each judgement.
    const std::vector<ScoreRecord>& GetHistory() const { return m_history; }
    const ScoreRecord& GetLatest() const { return m_history.back(); }
    /// The last record at or before `time`; null when there is none.
    const ScoreRecord* FindRecord(float time) const;
    /// How many records were written, the start included.
    std::int32_t GetUpdateCount() const;

    std::size_t GetJudgePointCount() const { return m_pointCount; }
    std::int32_t GetMaxExScore() const { return m_maxExScore; }
    std::int32_t GetMaxPossibleScore() const;

    /// The index is clamped; 0 is the start.
    std::int32_t GetScoreAt(std::int32_t index) const { return At(index).score; }
    /// For these two, index 0 is the latest record.
    std::int32_t GetExScoreAt(std::int32_t index) const { return (index == 0 ? GetLatest() : At(index)).exScore; }
    std::int32_t GetExRateAt(std::int32_t index) const { return (index == 0 ? GetLatest() : At(index)).exRate; }

    bool IsNoMissSoFar() const { return GetLatest().noMiss; }
    bool IsAllCriticalSoFar() const { return GetLatest().allCritical; }
    bool IsAllSCriticalSoFar() const { return GetLatest().allSCritical; }

private:
    const ScoreRecord& At(std::int32_t index) const;

    std::int32_t m_totalUnits = 0;
    std::int32_t m_maxExScore = 0;
    std::size_t m_pointCount = 0;
    std::vector<ScoreRecord> m_history;
    bool m_latestOnly;
    std::int32_t m_overwrites = 0;
};

}  // namespace Game

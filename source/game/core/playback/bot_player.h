#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>

#include "game/core/notes/game_object.h"
#include "game/core/scoring/play_result.h"
#include "platform/math/random.h"

namespace Game {

/// The computer's play of a chart. The target score is turned into a budget of judgements, which are then dealt to
/// the judge points in random order: the end is certain, the way there is not.
class GameFumenBotPlayer final : public ScoredPlayResult {
public:
    /// `sCriticalShare` is a percentage of the CRITICAL chips. Without a chart the play is finished at once.
    GameFumenBotPlayer(platform::RandomEngine& random, const IFumenData* chart, std::int32_t targetScore,
                       float sCriticalShare, float buildStart);

    /// Judges every point before `time`. There is no way back.
    void Update(float time);

    bool IsFinished() const override;
    float GetProgress() const override;

private:
    /// By JudgeType, how many are still to be dealt.
    using Budget = std::array<std::int32_t, kJudgeTypeCount>;

    struct PendingNote {
        std::shared_ptr<INote> note;
        std::size_t nextPoint = 0;
    };

    bool IsChartCompleted() const override { return IsFinished(); }
    void PlanBudgets(platform::RandomEngine& random, const NoteList& notes, std::int32_t targetScore,
                     float sCriticalShare);
    void DrawJudgement(const JudgePoint& point);

    platform::RandomEngine m_random;
    float m_time = 0.0f;
    float m_endTime = 0.0f;
    Budget m_chipBudget{};
    Budget m_holdBudget{};
    std::forward_list<PendingNote> m_pending;  ///< by the time their first window opens
};

}  // namespace Game

/*
 * Adds the judgement offset to the game time at each read, so a changed offset counts from the
 * next call. The factory turns away a missing input, which lets the time read use the offsets
 * without a check.
 */
#include "game/core/time/judge_timer.h"

#include <utility>

#include "game/core/context_records.h"
#include "game/core/time/game_timer.h"

namespace Game {
namespace {

class JudgeTimer final : public IJudgeTimer {
public:
    JudgeTimer(const std::shared_ptr<IGameTimer>& gameTimer, std::shared_ptr<const GameOffsetParams> offsets)
        : m_gameTimer(gameTimer), m_offsets(std::move(offsets)) {}

    std::shared_ptr<IGameTimer> GetGameTimer() const override { return m_gameTimer.lock(); }

    float GetTime() const override {
        const auto gameTimer = GetGameTimer();
        return (gameTimer ? gameTimer->GetTime() : 0.0f) + m_offsets->judgeOffset;
    }

private:
    // Weak, so this clock does not keep the game timer alive; it is locked again for each read.
    std::weak_ptr<IGameTimer> m_gameTimer;
    std::shared_ptr<const GameOffsetParams> m_offsets;
};

}  // namespace

std::shared_ptr<IJudgeTimer> MakeJudgeTimer(const std::shared_ptr<IGameTimer>& gameTimer,
                                            std::shared_ptr<const GameOffsetParams> offsets) {
    if (!gameTimer || !offsets)
        return nullptr;
    return std::make_shared<JudgeTimer>(gameTimer, std::move(offsets));
}

}  // namespace Game

#pragma once

#include <memory>

#include "game/core/fwd.h"

namespace Game {

/// The clock that input is judged on: game time plus the player's judgement offset.
class IJudgeTimer {
public:
    virtual ~IJudgeTimer() = default;

    /// Empty once the game clock is gone; its time then counts as 0.
    virtual std::shared_ptr<IGameTimer> GetGameTimer() const = 0;
    virtual float GetTime() const = 0;
};

/// Empty unless both are given.
std::shared_ptr<IJudgeTimer> MakeJudgeTimer(const std::shared_ptr<IGameTimer>& gameTimer,
                                            std::shared_ptr<const GameOffsetParams> offsets);

}  // namespace Game

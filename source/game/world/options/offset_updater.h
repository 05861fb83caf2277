#pragma once

#include <memory>

#include "game/core/component.h"
#include "game/core/fwd.h"

namespace Game {

/// Turns the player's two timing options into the offsets of the clocks, and lets the keys nudge them.
class GameOffsetUpdater final : public IGameComponent {
public:
    explicit GameOffsetUpdater(std::shared_ptr<GameOffsetParams> offsets);

    void Update() override;

private:
    void SetVisualStep(int step, bool fine);
    void SetJudgeStep(int step, bool fine);

    std::shared_ptr<GameOffsetParams> m_offsets;
};

}  // namespace Game

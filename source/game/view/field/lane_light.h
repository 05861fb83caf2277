#pragma once

#include <cstdint>

#include "game/core/fwd.h"
#include "game/core/judge/judge_type.h"
#include "game/view/pseudo3d/buffered_layer.h"

namespace Game {
class GameSceneRenderer;
}

namespace Game::Field {

/// One button's light on the lane: the beam of a press, in the colour of what it hit, and the effect of a hold.
class LaneLight {
public:
    LaneLight(GameSceneRenderer& scene, std::int32_t lane);

    /// In automatic play the beam follows the judgements and not the button.
    void Update(const IGameInput* input, bool autoPlay, float split);
    void Draw(bool withHoldEffect);
    /// Ends the frame, with the lane's hit if it had one.
    void React(JudgeType hit, bool held, bool showSCritical);

private:
    enum class BeamStep { Keep, Show, Release, FollowHits };

    std::int32_t m_lane;
    Graphics::Pseudo3d::Pseudo3dVemBufferedLayer m_beam, m_holdEffect;
    BeamStep m_step = BeamStep::Keep;
};

}  // namespace Game::Field

#pragma once

#include <cstdint>
#include <memory>

#include "game/core/fwd.h"
#include "game/core/time/draw_range.h"

namespace Game {

/// A drift frame is one in which the draw clock was more than a frame away from the game clock.
struct DrawSyncStatistics {
    std::uint32_t driftEpisodes = 0;
    std::uint32_t driftFrames = 0;
    std::uint32_t longestRunFrames = 0;
    float longestRunStart = 0.0f;  ///< game time
};

/// The clock that everything is drawn on. It advances by exactly one display period a frame and corrects itself only
/// in whole periods, so that notes scroll evenly. Its time includes the player's visual offset.
class IDrawTimer {
public:
    virtual ~IDrawTimer() = default;

    /// Empty once the game clock is gone.
    virtual std::shared_ptr<IGameTimer> GetGameTimer() const = 0;
    virtual std::shared_ptr<IDrawRange> GetDrawRange() const = 0;
    virtual float GetTime() const = 0;
    virtual const DrawSyncStatistics& GetSyncStatistics() const = 0;
    /// Without one the lane stands at position 0.
    virtual void SetDrawTimingCalculator(std::shared_ptr<const DrawTimingCalculator> calculator) = 0;
};

/// Empty unless all three are given.
std::shared_ptr<IDrawTimer> MakeDrawTimer(const std::shared_ptr<IGameTimer>& gameTimer,
                                          std::shared_ptr<const HiSpeedParams> hiSpeed,
                                          std::shared_ptr<const GameOffsetParams> offsets);

}  // namespace Game

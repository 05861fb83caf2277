#pragma once

#include <utility>
#include <vector>

#include "game/core/input/knob_direction.h"
#include "platform/math/interpolation.h"

namespace Game {

/// What a laser asks of the knob, worked out from its path before it arrives.
struct LaserPlan {
    /// From `time` on the knob is expected to turn in `direction`.
    struct Turn {
        float time = 0.0f;
        KnobDirection direction = KnobDirection::Still;
        bool early = false;  ///< the grace just before a corner, in which the next turn may begin

        bool operator==(const Turn&) const = default;
    };

    std::vector<float> slamTimes;
    std::vector<Turn> turns;
    Interpolations::Curve<> path;  ///< empty for fewer than two points

    /// The last turn that has begun by `time`; null before the first.
    const Turn* FindTurn(float time) const;
};

/// The points are times and positions, in time order.
LaserPlan MakeLaserPlan(const std::vector<std::pair<float, float>>& points);

}  // namespace Game

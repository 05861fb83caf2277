#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/core/input/laser_plan.h"
#include "platform/math/interpolation.h"

namespace Game {

/// A laser's path and what follows from it, worked out while the chart loads, so that the laser's announcement
/// during play allocates nothing. Whoever keeps it past the frame of its announcement shares it.
struct LaserShape : std::enable_shared_from_this<LaserShape> {
    std::vector<std::pair<float, float>> points;  ///< time and position
    LaserPlan plan;
    /// How far the laser lies from its own edge over time, which tilts the lane; empty off the two sides, or for
    /// fewer than two points.
    Interpolations::Curve<> tilt;
};

/// The points are times and positions in time order, on that side as played.
std::shared_ptr<const LaserShape> MakeLaserShape(std::int32_t side, std::vector<std::pair<float, float>> points);

}  // namespace Game

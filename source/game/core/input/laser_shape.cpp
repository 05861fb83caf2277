/*
 * Builds a laser's plan, edge distance and points once, and hands them out as one shared read-only
 * object.
 */
#include "game/core/input/laser_shape.h"

#include "chart/model/fumen_records.h"

namespace Game {

std::shared_ptr<const LaserShape> MakeLaserShape(std::int32_t side, std::vector<std::pair<float, float>> points) {
    auto shape = std::make_shared<LaserShape>();
    shape->plan = MakeLaserPlan(points);
    if (side == kSideLeft || side == kSideRight) {
        auto fromEdge = points;
        // On the right the edge is at 1, so a position of 0.8 becomes -0.2.
        for (auto& [time, position] : fromEdge)
            position -= side == kSideRight ? 1.0f : 0.0f;
        shape->tilt = Interpolations::MakeLinearInterpolation(std::move(fromEdge));
    }
    shape->points = std::move(points);
    return shape;
}

}  // namespace Game

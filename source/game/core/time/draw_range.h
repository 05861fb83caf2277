#pragma once

namespace Game {

/// The scroll positions that are on the lane.
struct DrawRange {
    float nearEdge = 0.0f;
    float current = 0.0f;  ///< at the judgement line
    float farEdge = 0.0f;

    /// 0 at the judgement line and 1 at the far edge.
    float GetRatio(float position) const { return (position - current) / (farEdge - current); }
};

/// The ratio of the near edge, at any speed.
inline constexpr float kNearEdgeRatio = -0.06593407f;

class IDrawRange {
public:
    virtual ~IDrawRange() = default;
    virtual DrawRange GetRange() const = 0;
};

}  // namespace Game

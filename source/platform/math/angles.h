#pragma once

#include <numbers>

namespace platform {

/// Degrees times this give radians.
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

}  // namespace platform

#pragma once

#include <numbers>

/// Degrees times this give radians.
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

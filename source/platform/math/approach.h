#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

/// Counters and levels that ease towards their target close this share of the distance per nanosecond: a sixth of it
/// in a frame at 60 Hz.
inline constexpr double kApproachSharePerNanosecond = 1e-8;

/// The value one frame of that length later: it moves by its share of the distance, at least `leastStep`, and never
/// past the target. The share is worked out in `Real` and truncated; in floats it may come out a unit larger near a
/// whole number.
template <class Real = double>
constexpr int StepTowards(int value, int target, std::int64_t frameNanoseconds, int leastStep) {
    const auto step = static_cast<int>(static_cast<Real>(target - value) * static_cast<Real>(frameNanoseconds) *
                                       static_cast<Real>(kApproachSharePerNanosecond));
    return target > value ? std::min(value + std::max(step, leastStep), target)
                          : std::max(value + std::min(step, -leastStep), target);
}

}  // namespace platform

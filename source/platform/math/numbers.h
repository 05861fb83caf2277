#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace platform {

/// Equal within one machine epsilon: absolutely below 1.0, relative to the larger magnitude above it.
template <std::floating_point Real>
bool NearlyEqual(Real a, Real b) {
    return std::abs(a - b) <= std::max({Real(1), std::abs(a), std::abs(b)}) * std::numeric_limits<Real>::epsilon();
}

/// Adds the amount to a count of up to 32 bits, stopping at the ends of its range, where a wrap would turn a count
/// that grew too far negative or a negative one huge. False when it stopped there.
template <std::integral Count>
requires(sizeof(Count) <= sizeof(std::int32_t)) bool AddWithinRange(Count& count, std::int64_t amount) {
    using Limits = std::numeric_limits<Count>;
    const std::int64_t sum = std::int64_t{count} + amount;
    count = static_cast<Count>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    return count == sum;
}

}  // namespace platform

inline bool FloatNearlyEqual(float a, float b) {
    return platform::NearlyEqual(a, b);
}

/// low <= value < high.
template <class Number>
constexpr bool InRange(Number value, std::type_identity_t<Number> low, std::type_identity_t<Number> high) {
    return low <= value && value < high;
}

/// The value brought into 0 to count - 1, from below as well: a cursor that goes round. 0 when count is not positive.
template <std::integral Int>
constexpr Int WrapIndex(Int value, std::type_identity_t<Int> count) {
    return count > 0 ? (value % count + count) % count : 0;
}

#pragma once

#include <cmath>
#include <cstdint>

#include "game/world/megamix/megamix_param.h"

namespace Game {

/// One piece of a megamix battle's track, in seconds on the track's clock.
struct MegamixSegment {
    std::uint32_t index = 0;  ///< From 1.
    float start = 0.0f;
    /// The next segment's start once there is one.
    float end = 0.0f;
    /// From here to the end the next card is prepared and the gauge does not charge.
    float closing = 0.0f;
    /// When the owner's choice is taken.
    float handOver = 0.0f;
    float bpm = 0.0f;
    CardKey card;
    bool isEnd = false;

    /// A time nearly at the end belongs to the next segment; the end segment is open towards later times.
    bool Contains(float time) const;
};

/// Within float rounding: |a − b| ≤ ε × max(1, |a|, |b|).
inline bool NearlyEqual(float a, float b) {
    constexpr float kEpsilon = 1.1920929e-7f;
    return std::fabs(a - b) <= kEpsilon * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

inline bool MegamixSegment::Contains(float time) const {
    return start <= time && (isEnd || (time < end && !NearlyEqual(time, end)));
}

}  // namespace Game

#pragma once

#include <chrono>

#include "host/zel/time.h"

// Between the host clock's nanoseconds and the seconds that gameplay counts in.
namespace Game {

inline constexpr float kSecondsPerMs = 0.001f;

constexpr float ToSeconds(zel::Duration span) {
    return static_cast<float>(std::chrono::duration<double>(span).count());
}

/// Truncates.
constexpr zel::Duration ToDuration(float seconds) {
    return std::chrono::duration_cast<zel::Duration>(std::chrono::duration<double>(seconds));
}

}  // namespace Game

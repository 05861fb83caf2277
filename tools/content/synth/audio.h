#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace content {

inline constexpr int kSampleRate = 44100;

/// Keeps feedback loops out of the subnormal numbers, which are very slow.
inline constexpr float kFloor = 1e-15f;

/// One instant of stereo sound; full scale is 1.
struct Frame {
    float left = 0;
    float right = 0;

    Frame& operator+=(Frame other) { return *this = {left + other.left, right + other.right}; }
    Frame operator*(float gain) const { return {left * gain, right * gain}; }
    float Mid() const { return (left + right) / 2; }
};

using Audio = std::vector<Frame>;

inline std::size_t ToFrames(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

inline float FromDecibels(double decibels) {
    return static_cast<float>(std::pow(10.0, decibels / 20));
}

/// The factor per frame with which something falls to 1/e in the given time.
inline float DecayPerFrame(double seconds) {
    return seconds > 0 ? static_cast<float>(std::exp(-1 / (seconds * kSampleRate))) : 0.0f;
}

}  // namespace content

#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

// The effects work on blocks of float frames on the 16-bit scale, cut from interleaved 16-bit stereo.
namespace QZSoundLibRfx {

inline constexpr int kFramesPerSecond = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBlockFrames = 512;
inline constexpr double kRadiansPerHertz = 2 * std::numbers::pi / kFramesPerSecond;

/// The least that most lengths (in seconds) and ratios may be.
inline constexpr float kLeastSetting = 0.1f;

struct Frame {
    float left = 0;
    float right = 0;

    friend Frame operator+(Frame a, Frame b) { return {a.left + b.left, a.right + b.right}; }
    friend Frame operator-(Frame a, Frame b) { return {a.left - b.left, a.right - b.right}; }
    friend Frame operator*(Frame a, float gain) { return {a.left * gain, a.right * gain}; }
};

using Block = std::array<Frame, kBlockFrames>;

/// Charts can give any number at all, so these three take infinities, and not-a-number as the lower limit or 0.
constexpr float Clamp(float value, float low, float high) {
    return value > low ? (value < high ? value : high) : low;
}

constexpr float AtLeast(float value, float low) {
    return value > low ? value : low;
}

constexpr int Truncate(float value, float limit = 2e9f) {
    return value == value ? static_cast<int>(Clamp(value, -limit, limit)) : 0;
}

constexpr float WetFraction(float percent) {
    return Clamp(percent, 0, 100) * 0.01f;
}

inline Frame Mix(Frame dry, Frame processed, float wetFraction) {
    return dry * (1 - wetFraction) + processed * wetFraction;
}

/// What the effects read: silence outside the track.
class SourceTrack {
public:
    explicit SourceTrack(std::span<const std::int16_t> samples) : m_samples(samples) {}

    std::int64_t FrameCount() const { return std::ssize(m_samples) / kChannels; }

    Frame At(std::int64_t position) const {
        if (position < 0 || position >= FrameCount())
            return {};
        return {static_cast<float>(m_samples[position * kChannels]),
                static_cast<float>(m_samples[position * kChannels + 1])};
    }

    void Read(std::int64_t position, std::span<Frame> frames) const;
    Block LoadInputBlock(std::int64_t position) const;

private:
    std::span<const std::int16_t> m_samples;
};

/// Holds results back until they are applied, so that an effect can read the very track that it changes.
class TrackPatches {
public:
    void StoreOutputBlock(std::int64_t position, std::span<const Frame> frames);

    /// Writes the results in their order, dropping what lies outside the track, and forgets them.
    void ApplyTo(std::span<std::int16_t> track);

private:
    struct Patch {
        std::int64_t position;
        std::vector<std::int16_t> samples;
    };
    std::vector<Patch> m_patches;
};

}  // namespace QZSoundLibRfx

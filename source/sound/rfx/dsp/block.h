#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "sound/wave/patched_wave.h"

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

/// What the effects read: silence outside the track, which may be held in one block or in pieces.
class SourceTrack {
public:
    explicit SourceTrack(std::span<const std::int16_t> samples) : m_run(samples), m_sampleCount(samples.size()) {}
    /// A track read by runs, kept alive by the caller.
    explicit SourceTrack(const QZSoundLib2017::WaveBuffer& track)
        : m_track(&track), m_sampleCount(track.GetDataSize() / sizeof(std::int16_t)) {}
    /// A track that is its base but in the blocks that it holds of its own.
    explicit SourceTrack(const QZSoundLib2017::PatchedWave& own) : SourceTrack(own.GetBase()) {
        m_own = &own;
        m_blockSamples = own.BlockSampleCount();
        m_sampleCount = own.GetDataSize() / sizeof(std::int16_t);
    }

    std::int64_t FrameCount() const { return static_cast<std::int64_t>(m_sampleCount / kChannels); }

    Frame At(std::int64_t position) const {
        if (position < 0 || position >= FrameCount())
            return {};
        const std::int16_t* const frame = FrameSamples(static_cast<std::size_t>(position) * kChannels);
        return frame ? Frame{static_cast<float>(frame[0]), static_cast<float>(frame[1])} : Frame{};
    }

    void Read(std::int64_t position, std::span<Frame> frames) const;
    Block LoadInputBlock(std::int64_t position) const;

private:
    /// A block holds whole frames, and so does every run of a track. Null where the track holds nothing.
    const std::int16_t* FrameSamples(std::size_t first) const {
        if (m_own) {
            if (const std::int16_t* const block = m_own->FindOwnBlock(first / m_blockSamples))
                return block + first % m_blockSamples;
        }
        if (first - m_runFirst >= m_run.size() && !FindRun(first))
            return nullptr;
        return &m_run[first - m_runFirst];
    }
    bool FindRun(std::size_t first) const;

    const QZSoundLib2017::WaveBuffer* m_track = nullptr;  ///< Null for a track in one block, which is `m_run`.
    /// The run of the track last read, from sample `m_runFirst` on.
    mutable std::span<const std::int16_t> m_run;
    mutable std::size_t m_runFirst = 0;
    std::size_t m_sampleCount = 0;
    const QZSoundLib2017::PatchedWave* m_own = nullptr;
    std::size_t m_blockSamples = 0;
};

/// What the effects are rendered over: a track in one block, or one that is its base but in the blocks written over,
/// which it holds of its own, so that a version of a long track takes only what its effects reach.
class RenderTarget {
public:
    explicit RenderTarget(std::span<std::int16_t> samples) : m_samples(samples), m_sampleCount(samples.size()) {}
    explicit RenderTarget(QZSoundLib2017::PatchedWave& own)
        : m_sampleCount(own.GetDataSize() / sizeof(std::int16_t)), m_own(&own) {}

    std::size_t SampleCount() const { return m_sampleCount; }
    SourceTrack Source() const { return m_own ? SourceTrack(*m_own) : SourceTrack(m_samples); }
    /// Samples from `first` on, as far as they reach.
    void Write(std::size_t first, std::span<const std::int16_t> samples);
    /// Fills `destination` from `first` on; silence past the end.
    void Read(std::size_t first, std::span<std::int16_t> destination) const;

private:
    std::span<std::int16_t> m_samples;  ///< Empty where the blocks are held apart.
    std::size_t m_sampleCount = 0;
    QZSoundLib2017::PatchedWave* m_own = nullptr;
};

/// Writes samples `first` to `last` over the target as `read(from, stretch)` gives them, a stretch at a time.
void WriteStretches(RenderTarget& destination, std::size_t first, std::size_t last, auto read) {
    constexpr std::size_t kStretch = QZSoundLib2017::PatchedWave::kBlockFrames * kChannels;
    std::array<std::int16_t, kStretch> stretch;
    for (; first < last; first += kStretch) {
        const std::span<std::int16_t> samples = std::span(stretch).first(std::min(kStretch, last - first));
        read(first, samples);
        destination.Write(first, samples);
    }
}

/// Copies samples `first` to `last` of one target into another.
void CopyTargetSpan(const RenderTarget& source, RenderTarget& destination, std::size_t first, std::size_t last);

/// Holds results back until they are applied, so that an effect can read the very track that it changes.
class TrackPatches {
public:
    void StoreOutputBlock(std::int64_t position, std::span<const Frame> frames);

    /// Writes the results in their order, dropping what lies outside the track, and forgets them.
    void ApplyTo(RenderTarget& track);

private:
    struct Patch {
        std::int64_t position;
        std::vector<std::int16_t> samples;
    };
    std::vector<Patch> m_patches;
};

}  // namespace QZSoundLibRfx

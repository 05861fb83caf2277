#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "generator/render/wave_processor.h"

namespace AutoDj::WaveProcessor {

/// Interleaved stereo floats of one phrase.
using PhraseBlock = std::vector<float>;

/// The float target of one render, which grows when a phrase reaches past it.
class RenderingTargetData {
public:
    /// Null when the length in frames is beyond any track.
    static std::unique_ptr<RenderingTargetData> Create(std::shared_ptr<const TrackPositionProvider> positions,
                                                       float length, std::int32_t offset);

    /// Mixes a phrase in at a track position; with `lowCut` it goes through the low cut first.
    void AddPhrase(float position, const TrackData::PhraseData& phrase, bool lowCut, TrackGenerator::Ramp pitch,
                   TrackGenerator::Ramp speed, TrackGenerator::Ramp gain);
    /// The same in two steps: the first touches no target, so that phrases can be read on several threads, and the
    /// second mixes in the order of the events.
    static std::optional<PhraseBlock> PreparePhrase(const TrackData::PhraseData& phrase, bool lowCut,
                                                    TrackGenerator::Ramp pitch, TrackGenerator::Ramp speed);
    void MixPhrase(float position, const PhraseBlock& block, bool lowCut, TrackGenerator::Ramp gain);
    /// Compresses what was written and gives it as 16-bit PCM. The target's memory goes back to the system as it is
    /// converted: nothing is to be mixed or finished after.
    QZSoundLib2017::WavePtr Finish();

    FrameIndex GetFrameIndex(float position) const;

    /// A silent target of `samples` floats.
    RenderingTargetData(std::shared_ptr<const TrackPositionProvider> positions, std::int32_t offset,
                        std::size_t samples);

private:
    struct Free {
        void operator()(float* samples) const;
    };
    /// Floats from memory that the system zeroes when it is first touched: a render from a point in the track
    /// leaves what lies before it untouched, and that takes no memory.
    using SilentFloats = std::unique_ptr<float[], Free>;
    static SilentFloats CreateSilence(std::size_t samples);

    std::span<float> Samples() const { return {m_samples.get(), m_sampleCount}; }
    /// Makes room for `samples` floats, keeping what was written.
    void Grow(std::size_t samples);

    std::shared_ptr<const TrackPositionProvider> m_positions;
    std::int32_t m_sampleOffset = 0;
    SilentFloats m_samples;
    std::size_t m_sampleCount = 0;
    FrameIndex m_firstWritten;
    FrameIndex m_endWritten = 0;
};

/// The phrase's frames, stretched and pitched where it asks; none when it covers no whole group of four frames,
/// its source is no 16-bit stereo sound, or its speed is not a positive finite number.
std::optional<PhraseBlock> ReadPhraseSamples(const TrackData::PhraseData& phrase, TrackGenerator::Ramp pitch,
                                             TrackGenerator::Ramp speed);
/// Interleaved 16-bit frames through the pitch kit, speed and pitch ramping over the phrase.
PhraseBlock StretchSamples(std::span<const std::int16_t> source, const QZSoundLib2017::WaveFormat& format,
                           TrackGenerator::Ramp speed, TrackGenerator::Ramp pitch);

}  // namespace AutoDj::WaveProcessor

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    /// Compresses what was written and gives it as 16-bit PCM.
    QZSoundLib2017::WavePtr Finish();

    FrameIndex GetFrameIndex(float position) const;

    RenderingTargetData(std::shared_ptr<const TrackPositionProvider> positions, std::int32_t offset,
                        std::vector<float> samples);

private:
    std::shared_ptr<const TrackPositionProvider> m_positions;
    std::int32_t m_sampleOffset = 0;
    std::vector<float> m_samples;
    FrameIndex m_firstWritten;
    FrameIndex m_endWritten = 0;
};

/// The phrase's frames, stretched and pitched where it asks; none when it covers no whole group of four frames,
/// its source is no 16-bit stereo sound, or its speed is not a positive finite number.
std::optional<PhraseBlock> ReadPhraseSamples(const TrackData::PhraseData& phrase, TrackGenerator::Ramp pitch,
                                             TrackGenerator::Ramp speed);
/// Frames [first, end) of a 16-bit wave through the pitch kit, speed and pitch ramping over the phrase.
PhraseBlock StretchSamples(const QZSoundLib2017::WaveBuffer& wave, FrameIndex first, FrameIndex end,
                           TrackGenerator::Ramp speed, TrackGenerator::Ramp pitch);

}  // namespace AutoDj::WaveProcessor

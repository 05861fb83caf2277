#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/wave/wave_buffer.h"

// The inputs of the track effect processor. Samples are taken to be 16-bit, whatever the format says.

namespace QZSoundLib2017 {

/// The silence behind a track, in which delayed and stretched effects ring out.
inline constexpr int kEffectTailSeconds = 30;

struct EffectSource {
    std::uint32_t sampleCount = 0;  ///< Frames times channels of `music`.
    WavePtr music;                  ///< Padded.
    std::vector<WavePtr> extras;    ///< Padded.
    WavePtr boostedMusic;           ///< `music` at 1.2 times its level, clipped.
};

/// A silent wave of the same format that is longer by `extraFrames`.
WavePtr CreateWaveLike(const WaveBuffer& wave, int extraFrames);
WavePtr PadWaveWithSilence(const WaveBuffer& wave);
EffectSource PrepareEffectSource(const WaveBuffer& music, std::span<const WavePtr> extras);

std::span<std::int16_t> GetWaveData(const WaveBuffer& wave);
std::vector<std::span<std::int16_t>> GetWaveDataPointers(std::span<const WavePtr> waves);
/// Empty for a null wave.
std::vector<WavePtr> WrapWaveInVector(WavePtr wave);

}  // namespace QZSoundLib2017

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
    std::uint32_t sampleCount = 0;  ///< Frames times channels of `music` and `boostedMusic`.
    WavePtr music;                  ///< Padded; null when it was left out.
    std::vector<WavePtr> extras;    ///< Padded.
    WavePtr boostedMusic;           ///< `music` at 1.2 times its level, clipped.
};

/// A silent wave of the same format that is longer by `extraFrames`.
WavePtr CreateWaveLike(const WaveBuffer& wave, int extraFrames);
WavePtr PadWaveWithSilence(const WaveBuffer& wave);
/// Whether a source holds the padded music beside its boosted copy: only a render that writes over it needs it, and
/// it is as long as the track.
enum class PaddedMusic { Keep, Leave };
/// Where `music` begins with the very samples in memory of the music boosted last, while both are alive, the boosted
/// copy shares that head with the last one: a track rendered again from a point on while the one before plays shares
/// its head with it, and so do their boosted copies.
EffectSource PrepareEffectSource(const WavePtr& music, std::span<const WavePtr> extras,
                                 PaddedMusic padded = PaddedMusic::Keep);

std::span<std::int16_t> GetWaveData(const WaveBuffer& wave);
std::vector<std::span<std::int16_t>> GetWaveDataPointers(std::span<const WavePtr> waves);
/// Empty for a null wave.
std::vector<WavePtr> WrapWaveInVector(WavePtr wave);

}  // namespace QZSoundLib2017

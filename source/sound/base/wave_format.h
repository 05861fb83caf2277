#pragma once

#include <string>

#include "host/audio/wave_format.h"

namespace QZSoundLib2017 {

using audio::WaveFormat;
using audio::WaveTag;

/// The rate of the audio graph. Every wave plays at it, whatever its own.
inline constexpr int kGraphSampleRate = 44100;

/// What flows between the stages of the graph: interleaved stereo floats with full scale at 1.
inline constexpr WaveFormat kGraphFormat = audio::MakePlainFormat(WaveTag::Float, kGraphSampleRate, 32, 2);

/// Formats that differ only in their channel mask count as equal.
bool WaveFormatsDiffer(const WaveFormat& a, const WaveFormat& b);

/// For the log, as in "44100hz 24/32bit 2ch PCM".
std::string DescribeWaveFormat(const WaveFormat& format);

}  // namespace QZSoundLib2017

#pragma once

#include "sound/base/wave_format.h"
#include "sound/graph/audio_feeder.h"

namespace QZSoundLib2017 {

enum class SampleKind { Int16 = 0, Int32 = 1, Float = 2 };

/// A stage that changes the type of the samples: the source itself for equal kinds, null for an unknown one.
FeederPtr CreateFormatConverter(FeederPtr source, SampleKind from, SampleKind to);

FeederPtr CreateFormatConverter_FloatTo32bit(FeederPtr source);

/// From floats, by way of 32-bit integers, to samples of three bytes.
FeederPtr CreateFormatConverter_32bitTo24bit(FeederPtr source);

/// A stage from one extensible format to another. It resamples only when rate or channel count differ.
FeederPtr CreateSamplingRateConverter(FeederPtr source, const WaveFormat& input, const WaveFormat& output);

}  // namespace QZSoundLib2017

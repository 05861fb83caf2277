#pragma once

#include <cstddef>
#include <optional>

#include "host/audio/wave_format.h"

namespace audio {

/// The forms in which a driver may want the samples of a channel. "In32" types lie in the low bits of a 32-bit word.
enum class SampleType {
    Int16Big = 0,
    Int24Big = 1,
    Int32Big = 2,
    Float32Big = 3,
    Float64Big = 4,
    Int16In32Big = 8,
    Int18In32Big = 9,
    Int20In32Big = 10,
    Int24In32Big = 11,
    Int16 = 16,
    Int24 = 17,
    Int32 = 18,
    Float32 = 19,
    Float64 = 20,
    Int16In32 = 24,
    Int18In32 = 25,
    Int20In32 = 26,
    Int24In32 = 27,
};

struct SampleLayout {
    int bytes = 0;
    int validBits = 0;  ///< Of an integer; 0 for a floating-point number.
    bool bigEndian = false;

    bool IsFloat() const { return validBits == 0; }
    /// Where the byte of this significance lies, 0 being the least.
    int PlaceOfByte(int significance) const { return bigEndian ? bytes - 1 - significance : significance; }
};

/// Nothing for a type that is not one of the above.
std::optional<SampleLayout> LayoutOf(SampleType type);

/// Nothing for a format that no output takes.
std::optional<SampleLayout> LayoutOf(const WaveFormat& format);

/// One sample, with full scale at 1.
float ReadSample(const std::byte* sample, const SampleLayout& layout);

}  // namespace audio

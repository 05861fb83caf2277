#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "sound/wave/wave_buffer.h"

namespace QZSoundLib2017 {

/// The payloads of the two chunks of a RIFF/WAVE image that matter.
struct RiffWave {
    std::span<const std::byte> format;
    std::span<const std::byte> data;
};

/// A chunk of odd size may be followed by a padding byte or not: files of both kinds exist.
std::optional<RiffWave> ParseRiffWave(std::span<const std::byte> image);

// Both decode a whole sound to 16-bit samples at its own rate and channel count; null when they cannot.

/// A RIFF/WAVE image, compressed or not.
WavePtr DecodeRiffWithAcm(std::span<const std::byte> image);
/// An ASF stream. Anything after it, such as the trailer of an ".s3v" file, is ignored.
WavePtr DecodeWithMediaFoundation(std::span<const std::byte> stream);

}  // namespace QZSoundLib2017

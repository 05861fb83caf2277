#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "host/zel/fs.h"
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
/// The same without a copy, for an image that lies in memory already: where it holds 16-bit samples laid out as a
/// wave of this library lays them out, and decoding would give them as they stand, the wave reads them where they
/// lie and keeps the image there. Null for any other image, which must be decoded. Nothing may write its samples.
WavePtr ShareRiffImage(zel::SharedBytes image);
/// An ASF stream. Anything after it, such as the trailer of an ".s3v" file, is ignored.
WavePtr DecodeWithMediaFoundation(std::span<const std::byte> stream);

}  // namespace QZSoundLib2017

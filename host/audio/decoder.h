#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Decoders of whole sounds in memory. Any thread may call them. Damaged or unknown data gives nothing.

namespace audio {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  ///< Interleaved.
};

/// Decodes the payloads of a RIFF file's "fmt " and "data" chunks: integer or float PCM, A-law, mu-law or ADPCM.
std::optional<DecodedSound> DecodeWaveData(std::span<const std::byte> formatChunk, std::span<const std::byte> data);

/// Whether DecodeWaveData gives those payloads' samples as they stand: 16-bit integer PCM in the plain form, of a rate
/// and channel count that the output plays, in whole frames, and some of them.
bool DecodesToItself(std::span<const std::byte> formatChunk, std::size_t dataSize);

/// Decodes the first audio stream of an ASF file.
std::optional<DecodedSound> DecodeAsf(std::span<const std::byte> file);

}  // namespace audio

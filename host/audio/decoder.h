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

/// Decodes the first audio stream of an ASF file.
std::optional<DecodedSound> DecodeAsf(std::span<const std::byte> file);

}  // namespace audio

/*
 * Converts between the stored bytes of a RIFF "fmt " chunk and a WaveFormat, one field at a time
 * at fixed offsets, so the struct's own layout never matters. Reading and writing use the same
 * test for the extensible form, and therefore agree on when the bytes behind the plain format
 * carry meaning.
 */
#include "host/audio/wave_format.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/audio/little_endian.h"

namespace audio {
namespace {

// The sub-format identifier is split in two: its tag at 24 and its other 14 bytes at 26, which end
// at 40, that is kPlainFormatSize + kExtensibleExtraSize.
enum Offset : std::size_t {
    kTag = 0,
    kChannels = 2,
    kSampleRate = 4,
    kBytesPerSecond = 8,
    kBlockAlign = 12,
    kBitsPerSample = 14,
    kExtraSize = 16,
    kValidBits = 18,
    kChannelMask = 20,
    kSubFormat = 24,
    kSubFormatRest = 26,
};

/// A standard sub-format identifier is a tag followed by these bytes.
constexpr std::array<unsigned char, 14> kStandardSubFormatRest = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// ReadWaveFormat asks this only after extraSize has been cut to what the chunk holds, so a yes
// there also proves that the 40 bytes up to the end of the sub-format exist.
bool HasExtension(const WaveFormat& format) {
    return format.tag == WaveTag::Extensible && format.extraSize >= kExtensibleExtraSize;
}

}  // namespace

std::optional<WaveFormat> ReadWaveFormat(std::span<const std::byte> chunk) {
    // A chunk of 16 bytes, which ends before the extra size, is accepted and leaves extraSize at
    // 0.
    if (chunk.size() < kExtraSize)
        return std::nullopt;
    WaveFormat format{.tag = WaveTag{ReadField<std::uint16_t>(chunk, kTag)},
                      .channels = ReadField<std::uint16_t>(chunk, kChannels),
                      .sampleRate = ReadField<std::uint32_t>(chunk, kSampleRate),
                      .bytesPerSecond = ReadField<std::uint32_t>(chunk, kBytesPerSecond),
                      .blockAlign = ReadField<std::uint16_t>(chunk, kBlockAlign),
                      .bitsPerSample = ReadField<std::uint16_t>(chunk, kBitsPerSample)};
    if (chunk.size() >= kPlainFormatSize) {
        // A 30-byte chunk that claims 22 extra bytes gets min(22, 30 - 18) = 12, so it fails
        // HasExtension and its extension fields keep their defaults.
        format.extraSize = static_cast<std::uint16_t>(
            std::min<std::size_t>(ReadField<std::uint16_t>(chunk, kExtraSize), chunk.size() - kPlainFormatSize));
    }
    if (HasExtension(format)) {
        format.validBits = ReadField<std::uint16_t>(chunk, kValidBits);
        format.channelMask = ReadField<std::uint32_t>(chunk, kChannelMask);
        // An identifier with other trailing bytes leaves subFormat Unknown, and Encoding() then
        // says Unknown too.
        if (std::memcmp(&chunk[kSubFormatRest], kStandardSubFormatRest.data(), kStandardSubFormatRest.size()) == 0)
            format.subFormat = WaveTag{ReadField<std::uint16_t>(chunk, kSubFormat)};
    }
    return format;
}

void WriteWaveFormat(const WaveFormat& format, std::span<std::byte> chunk) {
    WriteField(chunk, kTag, static_cast<std::uint16_t>(format.tag));
    WriteField(chunk, kChannels, format.channels);
    WriteField(chunk, kSampleRate, format.sampleRate);
    WriteField(chunk, kBytesPerSecond, format.bytesPerSecond);
    WriteField(chunk, kBlockAlign, format.blockAlign);
    WriteField(chunk, kBitsPerSample, format.bitsPerSample);
    WriteField(chunk, kExtraSize, format.extraSize);
    // Extra bytes of other formats have no place in WaveFormat; only their count is written, and
    // the chunk keeps what the caller had there.
    if (HasExtension(format)) {
        WriteField(chunk, kValidBits, format.validBits);
        WriteField(chunk, kChannelMask, format.channelMask);
        WriteField(chunk, kSubFormat, static_cast<std::uint16_t>(format.subFormat));
        std::memcpy(&chunk[kSubFormatRest], kStandardSubFormatRest.data(), kStandardSubFormatRest.size());
    }
}

}  // namespace audio

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace audio {

/// The tags of the RIFF "fmt " chunk. An extensible format names one of the others as its sub-format.
enum class WaveTag : std::uint16_t {
    Unknown = 0,
    Pcm = 1,
    Adpcm = 2,
    Float = 3,
    ALaw = 6,
    MuLaw = 7,
    ImaAdpcm = 0x11,
    Extensible = 0xFFFE,
};

/// How samples lie in a wave or a stream. The last three fields belong to the extensible form.
struct WaveFormat {
    WaveTag tag = WaveTag::Unknown;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockAlign = 0;     ///< Bytes per frame; per block of frames in a compressed format.
    std::uint16_t bitsPerSample = 0;  ///< The container's size.
    std::uint16_t extraSize = 0;
    std::uint16_t validBits = 0;
    std::uint32_t channelMask = 0;
    WaveTag subFormat = WaveTag::Unknown;

    /// The tag that says what the samples are, in either form.
    WaveTag Encoding() const { return tag == WaveTag::Extensible ? subFormat : tag; }
    bool operator==(const WaveFormat&) const = default;
};

/// The sizes of a stored format: without extra bytes, and the extra bytes of the extensible form.
inline constexpr std::size_t kPlainFormatSize = 18;
inline constexpr std::uint16_t kExtensibleExtraSize = 22;

constexpr WaveFormat MakePlainFormat(WaveTag tag, int sampleRate, int bits, int channels) {
    const auto blockAlign = static_cast<std::uint16_t>(bits * channels / 8);
    return {.tag = tag,
            .channels = static_cast<std::uint16_t>(channels),
            .sampleRate = static_cast<std::uint32_t>(sampleRate),
            .bytesPerSecond = static_cast<std::uint32_t>(sampleRate) * blockAlign,
            .blockAlign = blockAlign,
            .bitsPerSample = static_cast<std::uint16_t>(bits)};
}

constexpr WaveFormat MakeExtensibleFormat(WaveTag subFormat, int sampleRate, int bits, int validBits,
                                          std::uint32_t channelMask) {
    int channels = 0;
    for (std::uint32_t rest = channelMask; rest != 0; rest &= rest - 1)
        ++channels;
    WaveFormat format = MakePlainFormat(WaveTag::Extensible, sampleRate, bits, channels);
    format.extraSize = kExtensibleExtraSize;
    format.validBits = static_cast<std::uint16_t>(validBits);
    format.channelMask = channelMask;
    format.subFormat = subFormat;
    return format;
}

/// The most channels that an output has.
inline constexpr int kMaxChannels = 8;

/// The first `channels` of: front left and right, centre, low frequency, back left and right, side left and right.
constexpr std::uint32_t SpeakerMask(int channels) {
    constexpr std::uint32_t kSpeakers[kMaxChannels] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x200, 0x400};
    std::uint32_t mask = 0;
    for (int channel = 0; channel < channels && channel < kMaxChannels; ++channel)
        mask |= kSpeakers[channel];
    return mask;
}

/// Reads the payload of a "fmt " chunk; nothing when it is too short to be one. The extra size of the result
/// counts only bytes that the chunk really has.
std::optional<WaveFormat> ReadWaveFormat(std::span<const std::byte> chunk);

/// Stores a format in kPlainFormatSize + extraSize bytes.
void WriteWaveFormat(const WaveFormat& format, std::span<std::byte> chunk);

}  // namespace audio

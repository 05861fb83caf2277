/*
 * Describes how one sample lies in memory and turns it into a float. One LayoutOf looks up a
 * driver's sample type in a table; the other checks a whole wave format for consistency and range.
 * ReadSample decodes by the resulting layout alone, whichever of the two it came from.
 */
#include "host/audio/sample_type.h"

#include <bit>
#include <cstdint>

namespace audio {
namespace {

// The two byte orders of a type share a row, since nothing else differs. Zero valid bits mark a
// floating-point type.
constexpr struct {
    SampleType littleEndian;
    SampleType bigEndian;
    int bytes;
    int validBits;
} kTypes[] = {
    {SampleType::Int16, SampleType::Int16Big, 2, 16},         {SampleType::Int24, SampleType::Int24Big, 3, 24},
    {SampleType::Int32, SampleType::Int32Big, 4, 32},         {SampleType::Float32, SampleType::Float32Big, 4, 0},
    {SampleType::Float64, SampleType::Float64Big, 8, 0},      {SampleType::Int16In32, SampleType::Int16In32Big, 4, 16},
    {SampleType::Int18In32, SampleType::Int18In32Big, 4, 18}, {SampleType::Int20In32, SampleType::Int20In32Big, 4, 20},
    {SampleType::Int24In32, SampleType::Int24In32Big, 4, 24},
};

constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 384000;

}  // namespace

std::optional<SampleLayout> LayoutOf(SampleType type) {
    for (const auto& row : kTypes) {
        if (type == row.littleEndian || type == row.bigEndian)
            return SampleLayout{row.bytes, row.validBits, type == row.bigEndian};
    }
    return std::nullopt;
}

std::optional<SampleLayout> LayoutOf(const WaveFormat& format) {
    const int bits = format.bitsPerSample;
    // Stereo of 16 bits must have a blockAlign of 2 * 16 / 8 = 4. An accepted format thus has a
    // blockAlign above zero, by which the endpoints divide.
    if (format.channels < 1 || format.channels > kMaxChannels || format.blockAlign != format.channels * bits / 8 ||
        format.sampleRate < kLowestRate || format.sampleRate > kHighestRate)
        return std::nullopt;
    if (format.Encoding() == WaveTag::Float && bits == 32)
        return LayoutOf(SampleType::Float32);
    // In a stream the valid bits are the high ones, so a sample reads as its whole container.
    if (format.Encoding() == WaveTag::Pcm && (bits == 16 || bits == 24 || bits == 32))
        return SampleLayout{bits / 8, bits};
    return std::nullopt;
}

// Gathers the bytes from the least significant up, so the result does not depend on the host's
// byte order.
float ReadSample(const std::byte* sample, const SampleLayout& layout) {
    std::uint64_t bits = 0;
    for (int i = 0; i < layout.bytes; ++i)
        bits |= static_cast<std::uint64_t>(sample[layout.PlaceOfByte(i)]) << (8 * i);
    // The shift brings the top valid bit to the sign bit and pushes out whatever lies above it in
    // a wider container. A 16-bit 0x4000 becomes 0x40000000, which scales to 0.5, and 0x8000
    // becomes -1.
    if (!layout.IsFloat())
        return static_cast<float>(static_cast<std::int32_t>(bits << (32 - layout.validBits))) * 0x1p-31f;
    if (layout.bytes == sizeof(double))
        return static_cast<float>(std::bit_cast<double>(bits));
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

}  // namespace audio

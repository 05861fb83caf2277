/*
 * Builds three kinds of sound container as byte strings, so the order of the additions is the
 * layout of the file. WriteS3v wraps one finished stream, while WriteS3p and WriteWpk encode their
 * sounds and put a table in front. Both gather the entries apart from the table, because a row
 * needs the offset at which its entry will start.
 */
#include "tools/content/packs/packs.h"

namespace content {
namespace {

constexpr size_t kS3vHeaderBytes = 32;
constexpr size_t kS3pTableOffset = 8;
constexpr size_t kS3pRowBytes = 8;

constexpr size_t kWpkCountOffset = 20;
constexpr size_t kWpkTableOffset = 72;
constexpr size_t kWpkRowBytes = 4;
constexpr size_t kWpkHeaderBytes = 24;
constexpr int kWpkCentre = 64;
constexpr int kWpkFullVolume = 1;

// Low byte first: 0x1234 gives 34 12. Higher bits are dropped, which U32 relies on for its lower
// half.
std::string U16(size_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string U32(size_t value) {
    return U16(value) + U16(value >> 16);
}

std::string PaddedTo(std::string bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::string S3vHeader(const std::string& asf) {
    return PaddedTo("S3V0" + U32(kS3vHeaderBytes) + U32(asf.size()), kS3vHeaderBytes);
}

// The size counts only the bytes behind it, not the name or itself.
std::string Chunk(const char* name, const std::string& bytes) {
    return name + U32(bytes.size()) + bytes;
}

std::string WriteWave(const Pcm& pcm) {
    constexpr int kIntegerSamples = 1, kBits = 16;
    const size_t frameBytes = pcm.channels * sizeof(std::int16_t);
    const std::string format = U16(kIntegerSamples) + U16(pcm.channels) + U32(kSampleRate) +
                               U32(kSampleRate * frameBytes) + U16(frameBytes) + U16(kBits);
    const std::string data(reinterpret_cast<const char*>(pcm.samples.data()), std::span(pcm.samples).size_bytes());
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", data));
}

}  // namespace

// The header follows the stream here, but precedes it in WriteS3p.
std::string WriteS3v(const std::string& asf) {
    return asf + S3vHeader(asf);
}

std::string WriteS3p(std::span<const Pcm> sounds) {
    std::string table = "S3P0" + U32(sounds.size());
    std::string entries;
    for (const Pcm& sound : sounds) {
        const std::string asf = EncodeExactAsf(sound);
        // Offsets count from the start of the file: with two sounds the first entry is at 8 + 2 *
        // 8 = 24. The row must be written before its entry is added.
        table +=
            U32(kS3pTableOffset + kS3pRowBytes * sounds.size() + entries.size()) + U32(kS3vHeaderBytes + asf.size());
        entries += S3vHeader(asf) + asf;
    }
    return table + entries;
}

std::string WriteWpk(std::span<const Pcm> sounds) {
    std::string table = PaddedTo(PaddedTo("", kWpkCountOffset) + U32(sounds.size()), kWpkTableOffset);
    std::string entries;
    for (const Pcm& sound : sounds) {
        const std::string wave = WriteWave(sound);
        table += U32(kWpkTableOffset + kWpkRowBytes * sounds.size() + entries.size());
        // The fields before the wave must add up to kWpkHeaderBytes: 4 + 4 + 4 + 4 + 2 + 2 + 4 =
        // 24.
        entries += "WPK9" + U32(kWpkHeaderBytes) + U32(wave.size()) + U32(0) + U16(kWpkCentre) + U16(kWpkFullVolume) +
                   U32(0) + wave;
    }
    return table + entries;
}

}  // namespace content

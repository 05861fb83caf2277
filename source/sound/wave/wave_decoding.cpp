#include "sound/wave/wave_decoding.h"

#include <algorithm>

#include "host/audio/decoder.h"
#include "sound/wave/riff.h"

namespace QZSoundLib2017 {
namespace {

std::optional<RiffWave> WalkChunks(std::span<const std::byte> chunks) {
    std::optional<std::span<const std::byte>> format;
    std::optional<std::span<const std::byte>> data;
    while (chunks.size() >= Riff::kChunkHeaderSize) {
        const auto id = audio::ReadField<std::uint32_t>(chunks, 0);
        const auto size = audio::ReadField<std::uint32_t>(chunks, Riff::kSizeOffset);
        chunks = chunks.subspan(Riff::kChunkHeaderSize);
        if (size > chunks.size())
            break;
        if (id == Riff::kFormatId)
            format = chunks.first(size);
        else if (id == Riff::kDataId)
            data = chunks.first(size);
        chunks = chunks.subspan(size);
        // Padding is a zero, with which no chunk id begins.
        if (size % 2 != 0 && !chunks.empty() && chunks.front() == std::byte{0})
            chunks = chunks.subspan(1);
    }
    if (!format || !data)
        return std::nullopt;
    return RiffWave{*format, *data};
}

WavePtr MakeWave(const std::optional<audio::DecodedSound>& sound) {
    return sound ? CreateWaveFromSamples(sound->sampleRate, sound->channels, sound->samples) : nullptr;
}

}  // namespace

std::optional<RiffWave> ParseRiffWave(std::span<const std::byte> image) {
    if (image.size() < Riff::kFileHeaderSize || audio::ReadField<std::uint32_t>(image, 0) != Riff::kFileId ||
        audio::ReadField<std::uint32_t>(image, Riff::kChunkHeaderSize) != Riff::kWaveId)
        return std::nullopt;
    const std::size_t extent = Riff::kChunkHeaderSize + audio::ReadField<std::uint32_t>(image, Riff::kSizeOffset);
    if (extent > image.size() || extent <= Riff::kFileHeaderSize)
        return std::nullopt;
    return WalkChunks(image.first(extent).subspan(Riff::kFileHeaderSize));
}

WavePtr DecodeRiffWithAcm(std::span<const std::byte> image) {
    const std::optional<RiffWave> wave = ParseRiffWave(image);
    return wave ? MakeWave(audio::DecodeWaveData(wave->format, wave->data)) : nullptr;
}

WavePtr DecodeWithMediaFoundation(std::span<const std::byte> stream) {
    return MakeWave(audio::DecodeAsf(stream));
}

}  // namespace QZSoundLib2017

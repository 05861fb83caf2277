/*
 * Turns sound files in memory into waves, by decoding them to new samples or by reading a RIFF
 * image where it lies. ParseRiffWave checks the file header and lets WalkChunks find the format
 * and data payloads; DecodeRiffWithAcm and ShareRiffImage both start from that result. The
 * payloads are views into the image, so they are valid only while its bytes are. Failure reaches
 * the caller as a null wave.
 */
#include "sound/wave/wave_decoding.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "host/audio/decoder.h"
#include "sound/wave/riff.h"

namespace QZSoundLib2017 {
namespace {

// Chunks with other ids are skipped, and a repeated id replaces the earlier find. Both payloads
// must turn up, in either order.
std::optional<RiffWave> WalkChunks(std::span<const std::byte> chunks) {
    std::optional<std::span<const std::byte>> format;
    std::optional<std::span<const std::byte>> data;
    while (chunks.size() >= Riff::kChunkHeaderSize) {
        const auto id = audio::ReadField<std::uint32_t>(chunks, 0);
        const auto size = audio::ReadField<std::uint32_t>(chunks, Riff::kSizeOffset);
        chunks = chunks.subspan(Riff::kChunkHeaderSize);
        // Compared after the header is cut off, so first(size) cannot reach past the end. A chunk
        // that claims too much ends the walk, but what was found before it still counts.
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

constexpr std::size_t kSampleAlignment = 16;

/// A wave whose image is bytes held by someone else, who writes none of them.
class SharedImageWave final : public WaveBuffer, IUncopyable {
public:
    // `data` must lie within the bytes that `image` holds, as only m_image keeps them alive.
    SharedImageWave(const WaveFormat& format, zel::SharedBytes image, std::span<const std::byte> data)
        : m_format(format), m_image(std::move(image)), m_data(data) {}

    const WaveFormat& GetFormat() const override { return m_format; }
    // The interface lets a wave's owner write its samples; this one's owner never does.
    std::span<std::byte> GetData() const override { return {const_cast<std::byte*>(m_data.data()), m_data.size()}; }
    std::span<const std::byte> GetImage() const override { return m_image.Get(); }

private:
    WaveFormat m_format;
    zel::SharedBytes m_image;
    std::span<const std::byte> m_data;
};

WavePtr MakeWave(const std::optional<audio::DecodedSound>& sound) {
    return sound ? CreateWaveFromSamples(sound->sampleRate, sound->channels, sound->samples) : nullptr;
}

}  // namespace

std::optional<RiffWave> ParseRiffWave(std::span<const std::byte> image) {
    // The size test comes first, so that both reads stay inside the 12 bytes of the file header.
    if (image.size() < Riff::kFileHeaderSize || audio::ReadField<std::uint32_t>(image, 0) != Riff::kFileId ||
        audio::ReadField<std::uint32_t>(image, Riff::kChunkHeaderSize) != Riff::kWaveId)
        return std::nullopt;
    // The size field leaves out the first 8 bytes: a field of 100 means an extent of 108. Bytes
    // beyond the extent are ignored, while an image shorter than it is refused. An extent of 12 or
    // less has no room for a chunk.
    const std::size_t extent = Riff::kChunkHeaderSize + audio::ReadField<std::uint32_t>(image, Riff::kSizeOffset);
    if (extent > image.size() || extent <= Riff::kFileHeaderSize)
        return std::nullopt;
    return WalkChunks(image.first(extent).subspan(Riff::kFileHeaderSize));
}

WavePtr DecodeRiffWithAcm(std::span<const std::byte> image) {
    const std::optional<RiffWave> wave = ParseRiffWave(image);
    return wave ? MakeWave(audio::DecodeWaveData(wave->format, wave->data)) : nullptr;
}

WavePtr ShareRiffImage(zel::SharedBytes image) {
    const std::optional<RiffWave> wave = ParseRiffWave(image.Get());
    if (!wave || wave->format.size() != audio::kPlainFormatSize ||
        !audio::DecodesToItself(wave->format, wave->data.size()))
        return nullptr;
    // The file header, two chunk headers and two payloads. Only an image of exactly this size
    // passes, so further chunks, a padding byte or trailing data send the caller to decoding, and
    // GetImage can give the image as it is.
    const std::size_t laidOut =
        Riff::kFileHeaderSize + 2 * Riff::kChunkHeaderSize + wave->format.size() + wave->data.size();
    if (image.Get().size() != laidOut || reinterpret_cast<std::uintptr_t>(wave->data.data()) % kSampleAlignment != 0)
        return nullptr;
    const std::optional<WaveFormat> format = audio::ReadWaveFormat(wave->format);
    return std::make_shared<SharedImageWave>(*format, std::move(image), wave->data);
}

WavePtr DecodeWithMediaFoundation(std::span<const std::byte> stream) {
    return MakeWave(audio::DecodeAsf(stream));
}

}  // namespace QZSoundLib2017

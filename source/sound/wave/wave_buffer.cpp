#include "sound/wave/wave_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "host/zel/memory.h"
#include "sound/wave/riff.h"

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kAlignment = 16;
static_assert(alignof(std::max_align_t) >= kAlignment);

/// Never written, so its pages are the system's one zero page however often it is read.
constexpr std::size_t kSilenceRunSamples = 32768;
const std::int16_t kSilence[kSilenceRunSamples] = {};

/// Writes a chunk's header at the start of `image` and gives what follows it.
std::span<std::byte> BeginChunk(std::span<std::byte> image, std::uint32_t id, std::size_t size) {
    audio::WriteField(image, 0, id);
    audio::WriteField(image, Riff::kSizeOffset, static_cast<std::uint32_t>(size));
    return image.subspan(Riff::kChunkHeaderSize);
}

}  // namespace

void WaveDataImpl::Deleter::operator()(std::byte* block) const {
    std::free(block);
}

WaveDataImpl::WaveDataImpl(const WaveFormat& format, std::size_t dataSize, std::span<const std::byte> source,
                           WaveWriting writing)
    : m_format(format) {
    const std::size_t headerSize = Riff::kFileHeaderSize + 2 * Riff::kChunkHeaderSize + GetFormatSize();
    const std::size_t lead = (kAlignment - headerSize % kAlignment) % kAlignment;
    // The system hands out large zeroed blocks lazily, so silence that is never written takes no memory: for a wave
    // written in runs, only while it does so a small page at a time, which is asked for before the header is written.
    const std::size_t blockSize = lead + headerSize + dataSize;
    m_block.reset(static_cast<std::byte*>(std::calloc(blockSize, 1)));
    if (!m_block)
        throw std::bad_alloc();
    if (writing == WaveWriting::Runs)
        zel::AdviseSmallPages(m_block.get(), blockSize);
    m_image = {m_block.get() + lead, headerSize + dataSize};

    audio::WriteField(BeginChunk(m_image, Riff::kFileId, m_image.size() - Riff::kChunkHeaderSize), 0, Riff::kWaveId);
    const auto formatChunk = BeginChunk(m_image.subspan(Riff::kFileHeaderSize), Riff::kFormatId, GetFormatSize());
    audio::WriteWaveFormat(format, formatChunk);
    m_data = BeginChunk(formatChunk.subspan(GetFormatSize()), Riff::kDataId, dataSize);
    // A copy byte by byte costs the start-up tens of milliseconds over the resident banks.
    const std::size_t copied = std::min(source.size(), dataSize);
    if (copied != 0)
        std::memcpy(m_data.data(), source.data(), copied);
}

std::span<const std::int16_t> WaveBuffer::GetSampleRun(std::size_t first) const {
    const std::span<const std::int16_t> samples = GetSamples();
    return samples.subspan(std::min(first, samples.size()));
}

void ReadSamples(const WaveBuffer& wave, std::size_t first, std::span<std::int16_t> destination) {
    std::size_t filled = 0;
    while (filled < destination.size()) {
        const std::span<const std::int16_t> run = wave.GetSampleRun(first + filled);
        if (run.empty())
            break;
        const std::size_t count = std::min(run.size(), destination.size() - filled);
        std::copy_n(run.begin(), count, destination.begin() + static_cast<std::ptrdiff_t>(filled));
        filled += count;
    }
    std::fill(destination.begin() + static_cast<std::ptrdiff_t>(filled), destination.end(), std::int16_t{0});
}

std::vector<std::int16_t> CopySamples(const WaveBuffer& wave) {
    std::vector<std::int16_t> samples;
    samples.reserve(wave.GetDataSize() / sizeof(std::int16_t));
    for (std::span<const std::int16_t> run = wave.GetSampleRun(0); !run.empty();
         run = wave.GetSampleRun(samples.size()))
        samples.insert(samples.end(), run.begin(), run.end());
    return samples;
}

std::span<const std::int16_t> GetSilenceRun(std::size_t samples) {
    return {kSilence, std::min(samples, kSilenceRunSamples)};
}

bool IsSilenceRun(std::span<const std::int16_t> run) {
    // Pointers into other memory are ordered only by std::less.
    const std::less<const std::int16_t*> before;
    return !run.empty() && !before(run.data(), kSilence) && before(run.data(), kSilence + kSilenceRunSamples);
}

std::size_t CountSilentHead(const WaveBuffer& wave) {
    std::size_t silent = 0;
    for (std::span<const std::int16_t> run = wave.GetSampleRun(0); IsSilenceRun(run); run = wave.GetSampleRun(silent))
        silent += run.size();
    return silent;
}

WavePtr CreateWave(int sampleRate, int bitsPerSample, int channels, std::size_t frames) {
    const WaveFormat format = audio::MakePlainFormat(WaveTag::Pcm, sampleRate, bitsPerSample, channels);
    return std::make_shared<WaveDataImpl>(format, format.blockAlign * frames);
}

WavePtr CreateWaveFromSamples(int sampleRate, int channels, std::span<const std::int16_t> samples) {
    return std::make_shared<WaveDataImpl>(audio::MakePlainFormat(WaveTag::Pcm, sampleRate, 16, channels),
                                          samples.size_bytes(), std::as_bytes(samples));
}

}  // namespace QZSoundLib2017

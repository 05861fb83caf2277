#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/base/interface_class.h"
#include "sound/base/samples.h"
#include "sound/base/wave_format.h"

namespace QZSoundLib2017 {

/// A sound in memory, shared by all voices that play it. Its size never changes; its owner may write its samples.
/// Most waves lie in one block; one held in pieces gives no data or image, and is read by runs of samples.
class WaveBuffer : public InterfaceClass {
public:
    virtual const WaveFormat& GetFormat() const = 0;
    virtual std::span<std::byte> GetData() const = 0;
    /// The sound as a complete RIFF/WAVE file.
    virtual std::span<const std::byte> GetImage() const = 0;
    virtual std::size_t GetDataSize() const { return GetData().size(); }
    /// The 16-bit samples from sample `first` on that lie together in memory, empty only at the end.
    virtual std::span<const std::int16_t> GetSampleRun(std::size_t first) const;

    std::size_t GetFormatSize() const { return audio::kPlainFormatSize + GetFormat().extraSize; }
    std::size_t GetImageSize() const { return GetImage().size(); }
    std::size_t GetFrameCount() const { return GetFormat().blockAlign ? GetDataSize() / GetFormat().blockAlign : 0; }
    /// The data as interleaved 16-bit samples, which is what every decoder gives.
    std::span<std::int16_t> GetSamples() const { return AsSamples<std::int16_t>(GetData()); }
};

using WavePtr = std::shared_ptr<WaveBuffer>;

/// How much of a new wave's silence is to be written over.
enum class WaveWriting {
    /// All of it, or nearly: the block takes whatever pages the heap asks for, huge ones for fewer faults.
    Whole,
    /// Runs of it, the rest left silent: the block takes its memory a small page at a time, so that silence never
    /// written holds none, whatever pages the heap asks for.
    Runs,
};

/// A wave in one block of memory, with its samples on a 16-byte boundary.
class WaveDataImpl final : public WaveBuffer, IUncopyable {
public:
    /// The samples are those of `source`, followed by silence.
    WaveDataImpl(const WaveFormat& format, std::size_t dataSize, std::span<const std::byte> source = {},
                 WaveWriting writing = WaveWriting::Whole);

    const WaveFormat& GetFormat() const override { return m_format; }
    std::span<std::byte> GetData() const override { return m_data; }
    std::span<const std::byte> GetImage() const override { return m_image; }

private:
    struct Deleter {
        void operator()(std::byte* block) const;
    };

    WaveFormat m_format;
    std::unique_ptr<std::byte, Deleter> m_block;
    std::span<std::byte> m_image;
    std::span<std::byte> m_data;
};

/// Copies the 16-bit samples from sample `first` on, run by run, with silence past the end.
void ReadSamples(const WaveBuffer& wave, std::size_t first, std::span<std::int16_t> destination);

/// Every sample of a wave, whether it is held in one block or in pieces.
std::vector<std::int16_t> CopySamples(const WaveBuffer& wave);

/// A run of silence that no wave owns, as long as asked for up to a limit; every run of it lies in the same memory,
/// so a wave held in pieces may read as silence where it holds nothing.
std::span<const std::int16_t> GetSilenceRun(std::size_t samples);
/// Whether a run is of that silence, not of a wave's own samples.
bool IsSilenceRun(std::span<const std::int16_t> run);
/// The samples from the start that a wave reads as that silence.
std::size_t CountSilentHead(const WaveBuffer& wave);

/// A silent wave of integer samples.
WavePtr CreateWave(int sampleRate, int bitsPerSample, int channels, std::size_t frames);

/// A wave with a copy of these interleaved samples.
WavePtr CreateWaveFromSamples(int sampleRate, int channels, std::span<const std::int16_t> samples);

}  // namespace QZSoundLib2017

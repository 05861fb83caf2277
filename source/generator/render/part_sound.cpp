/*
 * Hands out the 16-bit samples of a source part from one of two stores. A whole wave is copied
 * from memory, while a compressed sound is read through its stretches, which open the file by way
 * of OpenFile. The factories return null when there is no sound to hold, so the classes themselves
 * do not check for it.
 */
#include "generator/render/part_sound.h"

#include <algorithm>

#include "host/audio/asf_stretches.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace AutoDj::WaveProcessor {
namespace {

constexpr const char* kLogCategory = "ZareVade-Helper";
constexpr int kBitsPerSample = 16;

class WholeWave final : public PartSound {
public:
    explicit WholeWave(QZSoundLib2017::WavePtr wave) : m_wave(std::move(wave)) {}

    const QZSoundLib2017::WaveFormat& GetFormat() const override { return m_wave->GetFormat(); }
    FrameIndex GetFrameCount() const override { return m_wave->GetFrameCount(); }
    bool Read(FrameIndex first, std::span<std::int16_t> samples) const override {
        const std::span<const std::int16_t> all = m_wave->GetSamples();
        // Frames become samples here: in a stereo wave of 10 samples, reading 6 from frame 4
        // starts at sample 8, copies 2 and fills 4 with silence. The start is clamped to the size,
        // or the subtraction below would wrap for a frame past the end.
        const std::size_t from = std::min<std::size_t>(first * GetFormat().channels, all.size());
        const std::size_t count = std::min(samples.size(), all.size() - from);
        std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(from), count, samples.begin());
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(count), samples.end(), std::int16_t{0});
        return true;
    }

private:
    QZSoundLib2017::WavePtr m_wave;
};

class CompressedSound final : public PartSound {
public:
    CompressedSound(std::string path, audio::AsfStretches stretches)
        : m_path(std::move(path)),
          m_stretches(std::move(stretches)),
          m_format(audio::MakePlainFormat(audio::WaveTag::Pcm, m_stretches.SampleRate(), kBitsPerSample,
                                          m_stretches.Channels())) {}

    const QZSoundLib2017::WaveFormat& GetFormat() const override { return m_format; }
    FrameIndex GetFrameCount() const override { return m_stretches.Frames(); }
    bool Read(FrameIndex first, std::span<std::int16_t> samples) const override {
        if (m_stretches.Read(static_cast<std::size_t>(first), samples))
            return true;
        zel_log_warning(kLogCategory, "%s can no longer be read at frame %llu.", m_path.c_str(),
                        static_cast<unsigned long long>(first));
        return false;
    }

private:
    std::string m_path;
    // Must stay declared ahead of m_format, which is built from its rate and channels.
    audio::AsfStretches m_stretches;
    QZSoundLib2017::WaveFormat m_format;
};

/// Opens the file anew for each stretch, so that threads never share a read position.
audio::AsfStretches::Opener OpenFile(const std::string& path) {
    // The path is captured by value, since the opener can outlive the caller's string.
    return [path](std::uint64_t offset) -> audio::AsfStretches::Reader {
        auto file = std::make_shared<zel::ScopedFile>(path);
        const auto start = static_cast<std::int64_t>(offset);
        // A file that did not open, or a seek that lands elsewhere, gives an empty reader.
        if (!*file || zel_fs_lseek(file->Get(), start, ZelSeek::Start) != start)
            return {};
        // The reader shares ownership of the file, which stays open as long as a copy of the
        // reader lives.
        return [file](std::span<std::byte> buffer) { return static_cast<int>(zel_fs_read(file->Get(), buffer)); };
    };
}

}  // namespace

PartSoundPtr HoldWholeWave(QZSoundLib2017::WavePtr wave) {
    return wave ? std::make_shared<WholeWave>(std::move(wave)) : nullptr;
}

PartSoundPtr OpenCompressedSound(const std::string& path) {
    std::optional<audio::AsfStretches> stretches = audio::AsfStretches::Index(OpenFile(path));
    return stretches ? std::make_shared<CompressedSound>(path, std::move(*stretches)) : nullptr;
}

}  // namespace AutoDj::WaveProcessor

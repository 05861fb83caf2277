#include "sound/wave/effect_source.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

#include "sound/wave/spliced_wave.h"

namespace QZSoundLib2017 {
namespace {

constexpr float kBoost = 1.2f;

std::int16_t Boost(std::int16_t sample) {
    using Limits = std::numeric_limits<std::int16_t>;
    return static_cast<std::int16_t>(std::clamp<int>(static_cast<int>(sample * kBoost), Limits::min(), Limits::max()));
}

/// Samples from `from` on that two waves read from the same memory, in whole frames, counted from the start.
std::size_t CountSharedHead(const WaveBuffer& wave, const WaveBuffer& other, std::size_t from) {
    const std::size_t end = std::min(wave.GetDataSize(), other.GetDataSize()) / sizeof(std::int16_t);
    std::size_t shared = from;
    while (shared < end) {
        const std::span<const std::int16_t> run = wave.GetSampleRun(shared);
        const std::span<const std::int16_t> otherRun = other.GetSampleRun(shared);
        if (run.empty() || run.data() != otherRun.data())
            break;
        shared += std::min(run.size(), otherRun.size());
    }
    const std::size_t channels = std::max<std::size_t>(wave.GetFormat().channels, 1);
    return std::min(shared, end) / channels * channels;
}

/// The music boosted last and its boosted copy, held weakly: the copy lives as long as the versions that read it.
class LastBoost {
public:
    /// The last boosted copy and how far it can stand for the boosted `music` from sample `from` on; null and `from`
    /// when it cannot.
    std::pair<WavePtr, std::size_t> Find(const WaveBuffer& music, std::size_t from) {
        const std::scoped_lock lock(m_mutex);
        const WavePtr last = m_music.lock();
        WavePtr boosted = m_boosted.lock();
        if (!last || !boosted)
            return {nullptr, from};
        const std::size_t shared = CountSharedHead(music, *last, from);
        return {shared > from ? std::move(boosted) : nullptr, std::max(shared, from)};
    }

    void Remember(const WavePtr& music, const WavePtr& boosted) {
        const std::scoped_lock lock(m_mutex);
        m_music = music;
        m_boosted = boosted;
    }

private:
    std::mutex m_mutex;
    std::weak_ptr<WaveBuffer> m_music;
    std::weak_ptr<WaveBuffer> m_boosted;
};

LastBoost& GetLastBoost() {
    static LastBoost last;
    return last;
}

/// `music` padded and at 1.2 times its level, clipped; from the last boosted copy as far as that reads the same. Where
/// the music reads as silence that it holds nothing for, from its start, so does its boosted copy.
WavePtr BoostMusic(const WavePtr& music) {
    const std::size_t silent = CountSilentHead(*music);
    const auto [last, shared] = GetLastBoost().Find(*music, silent);
    WavePtr boosted = CreateWaveLike(*music, kEffectTailSeconds * static_cast<int>(music->GetFormat().sampleRate));
    const std::span<std::int16_t> samples = boosted->GetSamples();
    const std::size_t musicSamples = std::min(music->GetDataSize() / sizeof(std::int16_t), samples.size());
    for (std::size_t first = shared; first < musicSamples;) {
        const std::span<const std::int16_t> run = music->GetSampleRun(first);
        if (run.empty())
            break;
        const std::size_t count = std::min(run.size(), musicSamples - first);
        if (!IsSilenceRun(run))
            std::ranges::transform(run.first(count), samples.begin() + static_cast<std::ptrdiff_t>(first), Boost);
        first += count;
    }
    // Silence that is never written takes no memory, so the new copy costs only what it does not share.
    if (last)
        boosted = SplicedWave::Splice(last, shared, boosted);
    if (last && silent > 0)
        boosted = SplicedWave::ForgetHead(boosted, silent);
    else if (silent > 0)
        boosted = SplicedWave::Splice(nullptr, silent, boosted);
    GetLastBoost().Remember(music, boosted);
    return boosted;
}

}  // namespace

WavePtr CreateWaveLike(const WaveBuffer& wave, int extraFrames) {
    const WaveFormat& format = wave.GetFormat();
    const std::int64_t frames = static_cast<std::int64_t>(wave.GetFrameCount()) + extraFrames;
    return CreateWave(static_cast<int>(format.sampleRate), format.bitsPerSample, format.channels,
                      static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)));
}

WavePtr PadWaveWithSilence(const WaveBuffer& wave) {
    WavePtr padded = CreateWaveLike(wave, kEffectTailSeconds * static_cast<int>(wave.GetFormat().sampleRate));
    const std::span<std::int16_t> samples = padded->GetSamples();
    ReadSamples(wave, 0, samples.first(std::min(samples.size(), wave.GetDataSize() / sizeof(std::int16_t))));
    return padded;
}

EffectSource PrepareEffectSource(const WavePtr& music, std::span<const WavePtr> extras, PaddedMusic padded) {
    EffectSource source;
    if (padded == PaddedMusic::Keep)
        source.music = PadWaveWithSilence(*music);
    source.boostedMusic = BoostMusic(music);
    source.sampleCount = static_cast<std::uint32_t>(source.boostedMusic->GetDataSize() / sizeof(std::int16_t));
    for (const WavePtr& extra : extras)
        source.extras.push_back(PadWaveWithSilence(*extra));
    return source;
}

std::span<std::int16_t> GetWaveData(const WaveBuffer& wave) {
    return wave.GetSamples();
}

std::vector<std::span<std::int16_t>> GetWaveDataPointers(std::span<const WavePtr> waves) {
    std::vector<std::span<std::int16_t>> data;
    for (const WavePtr& wave : waves)
        data.push_back(GetWaveData(*wave));
    return data;
}

std::vector<WavePtr> WrapWaveInVector(WavePtr wave) {
    return wave ? std::vector{std::move(wave)} : std::vector<WavePtr>{};
}

}  // namespace QZSoundLib2017

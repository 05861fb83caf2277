#include "sound/wave/effect_source.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace QZSoundLib2017 {
namespace {

constexpr float kBoost = 1.2f;

std::int16_t Boost(std::int16_t sample) {
    using Limits = std::numeric_limits<std::int16_t>;
    return static_cast<std::int16_t>(std::clamp<int>(static_cast<int>(sample * kBoost), Limits::min(), Limits::max()));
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

EffectSource PrepareEffectSource(const WaveBuffer& music, std::span<const WavePtr> extras, PaddedMusic padded) {
    EffectSource source;
    source.boostedMusic = PadWaveWithSilence(music);
    const std::span<std::int16_t> boosted = source.boostedMusic->GetSamples();
    source.sampleCount = static_cast<std::uint32_t>(boosted.size());
    if (padded == PaddedMusic::Keep) {
        source.music = CreateWaveLike(*source.boostedMusic, 0);
        std::ranges::copy(boosted, source.music->GetSamples().begin());
    }
    const std::size_t musicSamples = std::min(music.GetDataSize() / sizeof(std::int16_t), boosted.size());
    std::ranges::transform(boosted.first(musicSamples), boosted.begin(), Boost);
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

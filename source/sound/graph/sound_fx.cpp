/*
 * Runs an equalizer or compressor over blocks of audio in place. A driver joins the effect to a
 * wave format and guards it with a mutex, so that parameters can be set from one thread while
 * another renders. The processor makes a graph stage of an equalizer driver: it pulls its source
 * into the caller's buffer and lets the driver work on it there.
 */
#include "sound/graph/sound_fx.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "host/zel/priority_mutex.h"

namespace QZSoundLib2017 {
namespace {

template <typename Effect>
class CDmoSoundFxDriver final : public IDmoSoundFxDriver<typename Effect::Parameters>, IUncopyable {
public:
    using Parameters = typename Effect::Parameters;

    explicit CDmoSoundFxDriver(const WaveFormat& format)
        : m_format(format), m_effect(static_cast<int>(format.sampleRate), format.channels) {}

    void Process(std::span<std::byte> block) override {
        const std::scoped_lock lock(m_mutex);
        // A block in a format other than the two handled here passes through unchanged.
        if (m_format.Encoding() == WaveTag::Float && m_format.bitsPerSample == 32) {
            m_effect.Process(AsSamples<float>(block));
        } else if (m_format.Encoding() == WaveTag::Pcm && m_format.bitsPerSample == 16) {
            // The effect takes floats, so 16-bit samples go through scratch memory and back: 480
            // samples need 1920 bytes there. The lock covers this memory as well.
            const std::span<std::int16_t> samples = AsSamples<std::int16_t>(block);
            const std::span<float> floats = AsSamples<float>(m_work.Get(samples.size() * sizeof(float)));
            ConvertInt16ToFloat(floats, samples);
            m_effect.Process(floats);
            ConvertFloatToInt16(samples, floats);
        }
    }

    void SetParameters(const Parameters& parameters) override {
        // Waits for a block that is being processed, so parameters change only between blocks.
        const std::scoped_lock lock(m_mutex);
        m_effect.SetParameters(parameters);
    }

    Parameters GetParameters() const override {
        const std::scoped_lock lock(m_mutex);
        return m_effect.GetParameters();
    }

private:
    const WaveFormat m_format;
    // Priority inheritance raises a thread that holds the lock while the rendering thread waits,
    // so that a setter of low priority does not stall the sound for long.
    mutable zel::PriorityInheritingMutex m_mutex;
    Effect m_effect;
    WorkBuffer m_work;
};

}  // namespace

std::shared_ptr<IDmoSoundFxDriver<EqualizerParameters>> CreateParamEqDriver(const WaveFormat& format) {
    return std::make_shared<CDmoSoundFxDriver<audio::Equalizer>>(format);
}

std::shared_ptr<IDmoSoundFxDriver<CompressorParameters>> CreateCompressorDriver(const WaveFormat& format) {
    return std::make_shared<CDmoSoundFxDriver<audio::Compressor>>(format);
}

CDmoSoundFxAudioProcessor::CDmoSoundFxAudioProcessor(std::shared_ptr<IDmoSoundFxDriver<EqualizerParameters>> driver,
                                                     FeederPtr source)
    : m_driver(std::move(driver)), m_source(std::move(source)) {}

std::size_t CDmoSoundFxAudioProcessor::Feed(std::span<std::byte> buffer) {
    const std::size_t bytes = m_source->Feed(buffer);
    // The driver processes the whole buffer, so the unspecified bytes after a short read are
    // silenced first; otherwise leftovers would run through the effect.
    std::ranges::fill(buffer.subspan(bytes), std::byte{});
    m_driver->Process(buffer);
    return bytes;
}

std::shared_ptr<CDmoSoundFxAudioProcessor> CreateParamEqProcessor(FeederPtr source, const WaveFormat& format) {
    return std::make_shared<CDmoSoundFxAudioProcessor>(CreateParamEqDriver(format), std::move(source));
}

}  // namespace QZSoundLib2017

#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "host/audio/effects.h"
#include "sound/base/wave_format.h"
#include "sound/graph/audio_feeder.h"

namespace QZSoundLib2017 {

using audio::CompressorParameters;
using audio::EqualizerParameters;

/// One of the standard effects, for blocks of floats or 16-bit samples; it leaves any other format alone.
/// It keeps state between blocks, so it must see one continuous stream. Any thread may set its parameters.
template <typename Parameters>
class IDmoSoundFxDriver : public InterfaceClass {
public:
    virtual void Process(std::span<std::byte> block) = 0;
    virtual void SetParameters(const Parameters& parameters) = 0;
    virtual Parameters GetParameters() const = 0;
};

std::shared_ptr<IDmoSoundFxDriver<EqualizerParameters>> CreateParamEqDriver(const WaveFormat& format);
std::shared_ptr<IDmoSoundFxDriver<CompressorParameters>> CreateCompressorDriver(const WaveFormat& format);

/// An equalizer as a stage of the graph.
class CDmoSoundFxAudioProcessor final : public IAudioFeeder {
public:
    CDmoSoundFxAudioProcessor(std::shared_ptr<IDmoSoundFxDriver<EqualizerParameters>> driver, FeederPtr source);

    std::size_t Feed(std::span<std::byte> buffer) override;
    void SetParameters(const EqualizerParameters& parameters) { m_driver->SetParameters(parameters); }
    EqualizerParameters GetParameters() const { return m_driver->GetParameters(); }

private:
    std::shared_ptr<IDmoSoundFxDriver<EqualizerParameters>> m_driver;
    FeederPtr m_source;
};

std::shared_ptr<CDmoSoundFxAudioProcessor> CreateParamEqProcessor(FeederPtr source, const WaveFormat& format);

}  // namespace QZSoundLib2017

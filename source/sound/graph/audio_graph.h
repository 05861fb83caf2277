#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/graph/mixer.h"
#include "sound/graph/sound_fx.h"
#include "sound/graph/tee.h"

namespace QZSoundLib2017 {

/// What a voice master needs of a graph.
class IAudioGraph : public InterfaceClass {
public:
    /// Null for a mixer that the graph lacks.
    virtual std::shared_ptr<IAudioMixer> GetMixer(std::uint32_t index) const = 0;
    virtual FeederPtr GetOutput() const = 0;
};

namespace QuillmarrowAudio {

/// The cabinet's fixed graph, from the two mixers to the speakers:
///
///     mixer 1 - equalizer 0 - mixer 0 - tee 0 - tee 1 -+- equalizers 1-3 - limiter 0 - tee 2 - pair 1
///                                                      +------------------ limiter 1 - tee 3 - pair 2
///                                                      +------------------ limiter 2 - tee 4 - pair 3
///                                                      +- equalizers 4-6 - limiter 3 - tee 5 - pair 4
///
/// Tee 0 shows floats, tee 1 16-bit samples, the others 32-bit samples.
class CQuillmarrowAudioGraph final : public IAudioGraph, IUncopyable {
public:
    /// Bit 0 of `pairMask` puts pair 1 out, and so on; the other pairs are never pulled.
    CQuillmarrowAudioGraph(std::uint32_t pairMask, int containerBits);

    std::shared_ptr<IAudioMixer> GetMixer(std::uint32_t index) const override;
    FeederPtr GetOutput() const override { return m_output; }

    // Each logs an index that is out of range, and changes nothing then.
    void SetEqualizer(int index, const EqualizerParameters& parameters);
    void SetLimiter(int index, float gain, float limit);
    void SetTapCallback(int index, TapCallback callback);

private:
    FeederPtr AddEqualizers(FeederPtr source, int count);
    FeederPtr AddTee(FeederPtr source, SampleKind kind);

    std::vector<std::shared_ptr<IAudioMixer>> m_mixers;
    std::vector<std::shared_ptr<CDmoSoundFxAudioProcessor>> m_equalizers;
    std::vector<std::shared_ptr<IAudioTeeFeeder>> m_tees;
    std::vector<std::shared_ptr<IGainWithHardLimiter>> m_limiters;
    FeederPtr m_output;
};

}  // namespace QuillmarrowAudio
}  // namespace QZSoundLib2017

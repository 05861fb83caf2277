#pragma once

#include <cstddef>
#include <memory>

#include "sound/graph/audio_feeder.h"

namespace QZSoundLib2017 {

/// Lists of sounding voices have room for this many from the start, so that rendering does not allocate.
inline constexpr std::size_t kExpectedVoices = 1024;

/// Sums its inputs into whole blocks of stereo floats. Any thread may add and remove; that counts from the next block.
class IAudioMixer : public IAudioFeeder {
public:
    /// An input that is being mixed already moves to the end of the mixing order.
    virtual void AddFeeder(MixerInputPtr input) = 0;
    /// If an addition of the input is still pending, only that is cancelled.
    virtual void RemoveFeeder(const MixerInputPtr& input) = 0;
};

std::shared_ptr<IAudioMixer> CreateAudioMixer();

/// Lets a plain stage be the input of a mixer.
class CAudioFeederForMixerWrapper final : public IAudioFeederForMixer {
public:
    explicit CAudioFeederForMixerWrapper(FeederPtr source, StereoGains gains = {});

    std::size_t Feed(std::span<std::byte> buffer, StereoGains& gains) override;

private:
    FeederPtr m_source;
    StereoGains m_gains;
};

/// A linear gain followed by a symmetric clip, with no smoothing. Both start at 0, which is silence.
class IGainWithHardLimiter : public IAudioFeeder {
public:
    virtual void SetGain(float gain) = 0;
    virtual void SetLimit(float limit) = 0;

    void SetGainAndLimit(float gain, float limit) {
        SetGain(gain);
        SetLimit(limit);
    }
};

std::shared_ptr<IGainWithHardLimiter> CreateGainWithHardLimiter(FeederPtr source);

}  // namespace QZSoundLib2017

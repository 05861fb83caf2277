#pragma once

#include <cstdint>
#include <memory>

#include "sound/graph/audio_feeder.h"
#include "sound/voice/voice.h"
#include "sound/wave/wave_buffer.h"

// How voices and their master see each other. Locks are taken in this order: the master's render lock, a voice's
// lock, then the master's pending or gain lock or a mixer's lock.

namespace QZSoundLib2017 {

class IVoiceMaster;

class IVoiceUpdate : public InterfaceClass {
public:
    /// Prepares a block of this length, on the rendering thread.
    virtual void Update(IVoiceMaster& master, float seconds) = 0;
};

class IVoiceMaster : public InterfaceClass {
public:
    // These two count from the next block.
    virtual void AddVoice(std::shared_ptr<IVoiceUpdate> voice) = 0;
    virtual void RemoveVoice(std::shared_ptr<IVoiceUpdate> voice) = 0;

    /// Whether a mixer takes the feeder: an input that reaches none plays nowhere.
    virtual bool AttachFeeder(std::uint32_t mixerInput, const MixerInputPtr& feeder) = 0;
    virtual void DetachFeeder(std::uint32_t mixerInput, const MixerInputPtr& feeder) = 0;
    /// The product of the gains of these groups.
    virtual float GetGroupGain(std::uint8_t mask) const = 0;
};

VoicePtr CreateVoiceImpl(std::weak_ptr<IVoiceMaster> master, WavePtr wave, int loopStart, int loopEnd);

}  // namespace QZSoundLib2017

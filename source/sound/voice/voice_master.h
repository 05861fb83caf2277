#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "sound/graph/audio_feeder.h"
#include "sound/voice/voice.h"
#include "sound/wave/wave_buffer.h"

namespace QZSoundLib2017 {

class IAudioGraph;

/// Owns the voices that are sounding. For each block it takes in what the voices were told, then pulls the graph.
class VoiceMaster : public InterfaceClass {
public:
    /// A voice without connections. The loop is in frames; one that is not inside the wave becomes all of it.
    virtual VoicePtr CreateVoice(WavePtr wave, int loopStart, int loopEnd) = 0;
    /// There are eight groups, one for each bit of a byte; `mask` names one of them.
    virtual void SetGroupGain(std::uint32_t mask, float gain) = 0;
    /// The stage that the rendering thread pulls.
    virtual FeederPtr GetFeeder() = 0;
    /// Holds off the next block. Not re-entrant, and nothing may wait while it is held.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

/// `format` is that of the graph's output.
std::shared_ptr<VoiceMaster> CreateVoiceMaster(std::shared_ptr<IAudioGraph> graph, const WaveFormat& format);

VoicePtr CreateVoiceWithConnections(VoiceMaster& master, WavePtr wave,
                                    std::span<const ConnectionDescriptor> connections, int loopStart, int loopEnd);

}  // namespace QZSoundLib2017

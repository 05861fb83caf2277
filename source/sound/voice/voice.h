#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "sound/base/interface_class.h"

namespace QZSoundLib2017 {

class WaveBuffer;

/// The mixer inputs that a voice can be connected to. The filtered one is heard through equalizer 0.
inline constexpr std::uint32_t kMainMixerInput = 0;
inline constexpr std::uint32_t kFilteredMixerInput = 1;

/// As a loop end: the end of the wave.
inline constexpr int kEndOfWave = -1;

struct ConnectionDescriptor {
    std::uint32_t mixerInput = kMainMixerInput;
    std::uint32_t channelPair = 0;  ///< 0, or up to 2 in a wave of six channels.
    std::uint32_t groupMask = 0;
    float gain = 1.0f;
};

/// Where a fade takes a voice's level, and whether the voice stops once it is there.
struct LevelFade {
    float target = 0.0f;
    bool thenStop = false;
};

/// One playable instance of a wave. It is heard at level x volume x its groups' gains x its connection's gain.
/// Any thread may use it, and what it is told counts from the next block. It starts out stopped.
class Voice : public InterfaceClass {
public:
    /// The way of one stereo pair of the wave into a mixer.
    class MixerConnection : public InterfaceClass {
    public:
        virtual std::uint32_t GetChannelPair() const = 0;
        virtual std::uint32_t GetMixerInput() const = 0;
        virtual float GetGain() const = 0;
        virtual void SetGain(float gain) = 0;
        /// Groups that this connection is in beside those of the voice.
        virtual void SetGroupMask(std::uint32_t mask) = 0;
        virtual std::uint32_t GetGroupMask() const = 0;
    };

    /// Keeps position and level.
    virtual void PlayIfStopped(bool loop = false) = 0;
    /// As PlayIfStopped without a loop, but the sound rises from silence over the frames in which a stopped sound
    /// falls silent: started in the block in which another is stopped at the same place, the two sum to one.
    virtual void PlayRisingIfStopped() = 0;
    /// From the start, at full level.
    virtual void Play(bool loop = false) = 0;
    /// At once. Every way of stopping rewinds the voice and restores its level.
    virtual void Stop() = 0;
    /// Moves the level by 0.33 a second.
    virtual void FadeTo(float target) = 0;
    virtual void FadeOutAndStop() = 0;
    /// The fade under way; none while the level holds.
    virtual std::optional<LevelFade> GetFade() const = 0;
    virtual bool IsPlaying() const = 0;

    /// 0 to 4.
    virtual void SetVolume(float volume) = 0;
    virtual float GetVolume() const = 0;
    /// -1 (left) to 1, at constant power.
    virtual void SetPan(float pan) = 0;
    virtual float GetPan() const = 0;
    /// 0 to 1. Ends a fade.
    virtual void SetLevel(float level) = 0;
    virtual float GetLevel() const = 0;

    virtual double GetPositionMs() const = 0;
    /// A negative position gives that much silence before the sound.
    virtual void SeekMs(double milliseconds) = 0;

    virtual void SetGroupMask(std::uint32_t mask) = 0;
    virtual std::uint32_t GetGroupMask() const = 0;
    /// Kept for the caller.
    virtual void SetUserValue(std::uint32_t value) = 0;
    virtual std::uint32_t GetUserValue() const = 0;
    /// Plays every frame twice.
    virtual void SetHalfSpeed(bool halfSpeed) = 0;
    virtual bool IsHalfSpeed() const = 0;

    virtual std::shared_ptr<WaveBuffer> GetWave() const = 0;

    virtual std::size_t GetConnectionCount() const = 0;
    /// To be done while the voice is stopped.
    virtual MixerConnection& AddConnection(std::uint32_t mixerInput, std::uint32_t channelPair) = 0;
    /// Throws std::out_of_range for a connection that the voice lacks.
    virtual MixerConnection& GetConnection(std::size_t index) const = 0;

    /// A stopped voice with the same wave, loop, groups, volume, pan and connections.
    virtual std::shared_ptr<Voice> Clone() const = 0;
};

using VoicePtr = std::shared_ptr<Voice>;

}  // namespace QZSoundLib2017

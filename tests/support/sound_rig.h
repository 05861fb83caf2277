#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/audio/sound_card.h"
#include "host/zel/time.h"

namespace test {

/// A sound card on the stepped clock whose output can be listened to. All audio is shut down when this goes.
class SoundRig {
public:
    /// Steps the clock, unless it is stepped already.
    explicit SoundRig(audio::SoundCard card = {});
    ~SoundRig();

    /// Boots the audio and opens the limiters.
    void Boot();
    /// Gain 1 and limit 1 on all four pairs.
    void OpenLimiters();

    /// Lets time pass, and keeps only what is played meanwhile.
    void Listen(int milliseconds);
    std::vector<float> Heard(int channel) const;
    /// The last sample of a channel after listening for long enough that every change has been played.
    float SettledLevel(int channel = 0);
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }

private:
    audio::SoundCard WithCapture(audio::SoundCard card);

    std::optional<zel::SteppedClock> m_clock;
    std::vector<float> m_heard;
    int m_channels = 0;
    int m_sampleRate = 0;
    bool m_listening = false;
    audio::ScopedSoundCard m_card;
};

// Signals, as interleaved stereo at 44100 Hz.

using Samples = std::vector<std::int16_t>;

Samples ConstantSamples(float level, int milliseconds);
Samples SineSamples(float frequency, float level, int milliseconds);

/// Of a plain tone, from its rising zero crossings.
double MeasureFrequency(std::span<const float> signal, int sampleRate);
double MeasureRms(std::span<const float> signal);

// The four kinds of sound file.

struct PackedSound {
    Samples samples;
    int volume = 0;  ///< The first term of an "S3V0" header; of a "WPK9" header, 1 less than the field.
    int secondVolume = 0;
    int pan = 0;  ///< From the centre, in the container's own steps.
    int loopStartFrame = 0;
    /// Of the compressed containers; the samples are interleaved so.
    int channels = 2;
};

std::string MakeWavFile(const Samples& samples);
std::string MakeS3vFile(const PackedSound& sound);
std::string MakeS3pPack(const std::vector<PackedSound>& sounds);
std::string MakeWpkPack(const std::vector<PackedSound>& sounds);

}  // namespace test

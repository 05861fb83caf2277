#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio/sample_type.h"

// The cabinet's sound card, which the three kinds of endpoint (stream_endpoint.h, ring_endpoint.h, buffer_driver.h)
// play through. It is always paced by the host clock. On the real clock its output goes to the machine's default
// device, if there is one; otherwise it is silent.

namespace audio {

inline constexpr std::string_view kCabinetDriverName = "XONAR SOUND CARD(64)";

/// One installed low-latency driver.
struct DriverModel {
    std::string name{kCabinetDriverName};
    bool loads = true;
    bool initializes = true;
    int outputChannels = kMaxChannels;
    int bufferFrames = 256;
    double sampleRate = 44100.0;  ///< Until the program sets another.
    SampleType sampleType = SampleType::Int32;
    bool givesTimeInfo = true;  ///< False for a driver that knows only the plain buffer-switch callback.
};

/// Receives what the card plays, as interleaved samples with full scale at 1, on an audio thread.
using Capture = std::function<void(std::span<const float> samples, int channels, int sampleRate)>;

struct SoundCard {
    bool present = true;
    /// An exclusive stream gets at most this many channels; of wider output the other endpoints play the first ones.
    int channels = kMaxChannels;
    int mixSampleRate = 44100;  ///< Of a shared stream.
    bool plainMixFormat = false;
    int exclusiveBits = 32;  ///< The widest sample that an exclusive stream takes.
    bool streamStarts = true;
    /// Set to let every endpoint fall silent without a word, as when the card is pulled.
    bool stalled = false;
    /// How much faster than the host clock the card runs: 0.001 is a thousandth.
    double clockError = 0.0;
    float masterVolume = 1.0f;
    /// By which the cabinet's amplifiers raise what the card plays.
    float amplifierGain = 1.0f;
    std::vector<DriverModel> drivers{DriverModel{}};
    Capture capture;
    bool audible = false;  ///< Whether the machine's default device plays the output.
};

/// The card that an endpoint opened now would get.
std::shared_ptr<const SoundCard> CurrentSoundCard();

/// Stands in for the machine's card while it exists. Endpoints keep the card that they were opened on.
class ScopedSoundCard {
public:
    explicit ScopedSoundCard(SoundCard card = {});
    ~ScopedSoundCard();
    ScopedSoundCard(const ScopedSoundCard&) = delete;
    ScopedSoundCard& operator=(const ScopedSoundCard&) = delete;

private:
    std::shared_ptr<const SoundCard> m_previous;
};

/// The card's master volume, 0 to 1; nothing without a card.
std::optional<float> GetMasterVolume();

}  // namespace audio

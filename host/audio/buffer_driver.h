#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/audio/sample_type.h"
#include "host/zel/thread.h"

namespace audio {

class Speaker;
struct DriverModel;
struct SoundCard;

enum class DriverStatus { Ok = 0, NotPresent = -1000, InvalidParameter = -998, InvalidMode = -997, NoClock = -995 };

/// What a driver may ask or tell the program.
enum class DriverMessage {
    SelectorSupported = 1,
    EngineVersion = 2,
    ResetRequest = 3,
    BufferSizeChange = 4,
    ResyncRequest = 5,
    LatenciesChanged = 6,
    SupportsTimeInfo = 7,
    SupportsTimeCode = 8,
    SupportsInputMonitor = 10,
};

/// Where the driver stood at a buffer switch.
struct SwitchTime {
    std::int64_t samplePosition = 0;
    zel::Duration systemTime{};  ///< On the host clock.
    double sampleRate = 0.0;     ///< 0 when it is not known.
};

/// Called on the driver's thread. With `direct` set, the driver lets the program fill the half before it goes on.
struct DriverCallbacks {
    std::function<void(int half, bool direct)> bufferSwitch;
    std::function<void(double sampleRate)> sampleRateChanged;
    std::function<int(DriverMessage message, int value)> message;
    std::function<void(const SwitchTime& time, int half, bool direct)> bufferSwitchTimeInfo;
};

/// One output channel: two halves, of which the program fills the one that a switch names.
struct DriverChannel {
    SampleType sampleType = SampleType::Int32;
    std::array<std::span<std::byte>, 2> halves;
};

/// The names of the installed drivers.
std::vector<std::string> ListDrivers();

/// A low-latency driver, which calls the program back once for every buffer.
class BufferDriver {
public:
    struct InOut {
        int input = 0;
        int output = 0;
    };
    struct BufferSizes {
        int minimum = 0;
        int maximum = 0;
        int preferred = 0;
        int granularity = 0;
    };

    /// The driver at this place of ListDrivers; null when it does not load.
    static std::unique_ptr<BufferDriver> Load(int index);

    BufferDriver(std::shared_ptr<const SoundCard> card, const DriverModel& model);
    ~BufferDriver();

    bool Init();
    std::string GetErrorMessage() const;
    std::string GetName() const;
    int GetVersion() const;

    /// Nothing before a successful Init.
    std::optional<InOut> GetChannelCounts() const;
    BufferSizes GetBufferSizes() const;
    InOut GetLatencies() const;

    double GetSampleRate() const { return m_sampleRate; }
    DriverStatus CanSampleRate(double sampleRate) const;
    DriverStatus SetSampleRate(double sampleRate);

    /// `callbacks` must outlive the buffers.
    DriverStatus CreateBuffers(int outputChannels, int frames, const DriverCallbacks& callbacks);
    std::span<const DriverChannel> GetChannels() const { return m_channels; }
    DriverStatus DisposeBuffers();

    DriverStatus Start();
    /// No callback runs once this has returned.
    DriverStatus Stop();

    /// Position and time of the switch in progress. For the driver's thread.
    SwitchTime GetSamplePosition() const;
    /// When the next buffer switch is due by the card's clock, for a card that the machine's device paces: it may be
    /// past. Nothing while the driver is stopped, or for a card on its clock alone. Any thread may ask.
    std::optional<zel::Duration> GetNextSwitchTime() const;
    /// How long after the card's clock what it plays is heard: what the machine's device holds beyond the card's own
    /// buffer. Zero for a card on its clock alone. Any thread may ask.
    zel::Duration GetOutputDelay() const;
    /// Tells that the half of the last switch is filled.
    DriverStatus OutputReady();

private:
    void Run();

    std::shared_ptr<const SoundCard> m_card;
    const DriverModel& m_model;
    bool m_initialized = false;
    double m_sampleRate;
    const DriverCallbacks* m_callbacks = nullptr;
    int m_bufferFrames = 0;
    std::vector<std::byte> m_memory;
    std::vector<DriverChannel> m_channels;
    std::unique_ptr<Speaker> m_speaker;
    std::atomic<std::int64_t> m_samplePosition = 0;
    std::atomic<int> m_half = 0;
    std::atomic<bool> m_running = false;
    zel::Thread m_thread;
};

}  // namespace audio

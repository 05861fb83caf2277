#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/audio/buffer_driver.h"
#include "host/zel/thread.h"
#include "sound/base/interface_class.h"

namespace QZSoundLib2017 {

/// Measures how far a driver's buffer switches fall behind the system clock, over windows of four seconds.
class DriftMeter {
public:
    /// Gives the frames to render in addition, or fewer, to make up for it; that is 0 but at the end of a window.
    int OnSwitch(zel::Duration time, int bufferFrames, double sampleRate);

private:
    std::optional<zel::Duration> m_lastSwitch;
    double m_latenessSum = 0.0;
    double m_latenessMean = 0.0;
    int m_switchCount = 0;
    bool m_primed = false;
};

/// Writes one channel of interleaved 32-bit samples in a driver's sample type. Narrower integers keep the top bits.
/// Nothing is written for a type that is not known.
void ConvertToAsioSamples(std::span<std::byte> destination, audio::SampleType type,
                          std::span<const std::int32_t> source, std::size_t stride, std::size_t channel,
                          std::size_t frames);

/// One open driver. Blocks are rendered into a staging buffer of interleaved 32-bit samples, and from there copied
/// into the half that the driver's last buffer switch named.
class ASIODriver final : IUncopyable {
public:
    using Status = audio::DriverStatus;

    struct StaticDriverInfo {
        Status status = Status::NotPresent;
        audio::BufferDriver::InOut channels;
        audio::BufferDriver::BufferSizes bufferSizes;
        double sampleRate = 0.0;
        bool supportsOutputReady = false;
    };

    /// The first driver of this name that loads; null when there is none.
    static std::unique_ptr<ASIODriver> Open(std::string_view name);

    ASIODriver(int id, std::shared_ptr<audio::BufferDriver> driver);
    ~ASIODriver();

    // In this order, they make the driver ready to start.
    bool Initialize();
    Status LoadStaticDriverInfo();
    Status SetSampleRate(double sampleRate);
    Status CreateBuffers(int outputChannels);

    bool Start();
    Status Stop();
    Status DisposeBuffers();
    void Close();

    const StaticDriverInfo& GetStaticDriverInfo() const { return m_info; }

    // For the rendering thread. A block is one driver buffer long, except after a correction of the drift.
    std::size_t GetNextBlockBytes() const;
    std::span<std::byte> WaitForBlock(std::size_t bytes, zel::Duration timeout);
    void SubmitBlock();
    /// When the driver's next buffer switch is due, while it runs. Any thread may ask.
    std::optional<zel::Duration> GetNextSwitchTime() const;
    /// How long after its switch a block is heard, beyond the driver's own buffer. Any thread may ask.
    zel::Duration GetOutputDelay() const;

    static int OnMessage(audio::DriverMessage message, int value);

private:
    Status ChangeSampleRate(double sampleRate);
    audio::DriverCallbacks BindCallbacks();
    void OnBufferSwitch(const audio::SwitchTime& time, int half, bool direct);
    std::ptrdiff_t FrameBytes() const;

    const int m_id;
    std::shared_ptr<audio::BufferDriver> m_driver;
    StaticDriverInfo m_info;
    Status m_bufferStatus = Status::NotPresent;
    int m_bufferFrames = 0;
    int m_outputLatency = 0;
    std::vector<std::int32_t> m_staging;  ///< Room for two driver buffers.
    std::size_t m_stagedSamples = 0;
    zel::Event m_bufferSwitched;
    zel::Event m_outputWritten;
    std::atomic<int> m_half = 0;
    std::atomic<bool> m_running = false;
    DriftMeter m_drift;
    std::atomic<std::ptrdiff_t> m_cursorOffset = 0;  ///< Bytes by which the next blocks are to be longer.
};

}  // namespace QZSoundLib2017

#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "host/audio/playback_queue.h"
#include "host/zel/time.h"

namespace audio {

struct DesktopDevice {
    int channels = 2;
    int sampleRate = 44100;
};

/// The machine's default sound device, if it has one that opens.
std::optional<DesktopDevice> FindDesktopDevice();

/// A stream to the machine's default device. If that cannot be opened, what is played is lost.
class DesktopOutput {
public:
    DesktopOutput(int channels, int sampleRate);
    ~DesktopOutput();
    DesktopOutput(const DesktopOutput&) = delete;
    DesktopOutput& operator=(const DesktopOutput&) = delete;

    void Play(std::span<const float> samples) { m_queue.Write(samples, zel::Now()); }

private:
    /// On the device's thread.
    void Fill(std::span<float> samples);

    int m_channels;
    PlaybackQueue m_queue;
    bool m_raised = false;
    std::uint32_t m_device = 0;
};

}  // namespace audio

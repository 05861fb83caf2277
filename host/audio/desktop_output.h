#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "host/audio/playback_queue.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"

namespace audio {

class ServerLatency;

struct DesktopDevice {
    int channels = 2;
    int sampleRate = 44100;
};

/// The name under which the device's own thread, the sound library's, counts its allocations.
inline constexpr std::string_view kDeviceThreadName = "audio device";

/// The machine's default sound device, if it has one that opens.
std::optional<DesktopDevice> FindDesktopDevice();

/// A stream to the machine's default device. If that cannot be opened, what is played is lost.
class DesktopOutput {
public:
    DesktopOutput(int channels, int sampleRate);
    ~DesktopOutput();
    DesktopOutput(const DesktopOutput&) = delete;
    DesktopOutput& operator=(const DesktopOutput&) = delete;

    /// On the thread that renders the card's blocks.
    void Play(std::span<const float> samples);
    /// Whether the device opened, and so paces the card through WaitToPlay.
    bool PacesCard() const { return m_device != 0; }
    /// For the card's thread, before it plays a block due at `due` by its own clock: waits until the queue has room
    /// for it, which keeps what waits beyond the device's block small, and until it is due or the device found too
    /// little and waits for it now. False when `timeout` ran out first.
    bool WaitToPlay(zel::Duration due, zel::Duration timeout);
    /// How long after the card's clock what it plays is heard: what waits in the queue, in the device's block and in
    /// its driver. Any thread.
    zel::Duration HeardDelay() const;

private:
    /// On the device's thread.
    void Fill(std::span<float> samples);
    /// What the device's driver holds of a frame after a read: what the sound server says, or what it was measured to
    /// hold until it has told, or the device's block through any other driver.
    zel::Duration DriverHeld() const;
    /// Frames that the card is behind its own clock now, or ahead of it when negative.
    double CardBehind(zel::Duration now) const;
    /// The most that the queue may hold for the card to play its next block.
    std::size_t CardRoom() const;
    /// Whether the card's block is late beyond a late wake of its own: it has room, and could have played it `since`,
    /// but nothing came.
    bool CardStuck(zel::Duration now, zel::Duration since) const;
    /// On the device's thread, when the card is stuck: its threads are moved onto this processor, where they run as
    /// soon as the device's thread sleeps.
    void MoveCardHere();

    int m_channels;
    PlaybackQueue m_queue;
    bool m_raised = false;
    std::uint32_t m_device = 0;
    std::size_t m_blockFrames = 0;            ///< The device's, as it opened.
    zel::Duration m_driverDelay{};            ///< What its driver holds after a read, until a sound server tells.
    std::unique_ptr<ServerLatency> m_server;  ///< When the device plays through a sound server.

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;  ///< For the card: the device read, or waits for it.
    bool m_deviceWaits = false;      ///< Under m_wakeMutex.
    zel::Duration m_deviceAsked{};   ///< When the device that waits asked; under m_wakeMutex.
    /// When the card's next block is due by its own clock, in nanoseconds.
    std::atomic<zel::Duration::rep> m_cardDue = 0;
    /// The card's thread, which waits for its blocks to be due, and the thread that renders them, which waits for the
    /// card: either may be woken on a processor that the kernel does not give up at once.
    zel::MovableThread m_cardThread;
    zel::MovableThread m_renderingThread;
    zel::Duration m_lastRead{};  ///< The device's thread's own.
    double m_framesPerNanosecond;
};

}  // namespace audio

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/audio/sound_card.h"
#include "host/zel/time.h"

namespace audio {

class DesktopOutput;

/// Where the samples of one channel lie.
struct ChannelView {
    const std::byte* first = nullptr;
    std::size_t stride = 0;
    SampleLayout layout;
};

/// What the three kinds of endpoint share: the card's sample clock, and the way out for what they play.
class Speaker {
public:
    Speaker(std::shared_ptr<const SoundCard> card, int channels, int sampleRate);
    ~Speaker();

    /// Runs the sample clock on from this frame.
    void StartClock(std::int64_t frame);
    std::int64_t CurrentFrame() const;
    zel::Duration TimeOfFrame(std::int64_t frame) const;
    /// Sleeps until a frame is due; false when `timeout` runs out first. A caller that is a little late returns
    /// at once and so catches up. After a long stall the clock is set back instead.
    bool WaitForFrame(std::int64_t frame, zel::Duration timeout);
    /// Whether the machine's device holds the card back, or asks it for a block early, so that the card's frames may
    /// be behind or ahead of its clock.
    bool PacedByDevice() const;
    /// How long after the card's clock a frame is heard from the machine's device; zero without one.
    zel::Duration HeardDelay() const;

    void Play(std::span<const ChannelView> channels, std::size_t frames);
    void PlayInterleaved(std::span<const std::byte> frames, const SampleLayout& layout);

private:
    std::shared_ptr<const SoundCard> m_card;
    int m_channels;
    int m_outputChannels;
    int m_sampleRate;
    double m_nanosecondsPerFrame;
    /// Read by any thread that asks when a frame is due.
    std::atomic<zel::Duration> m_timeOfFrameZero{};
    std::vector<float> m_mix;
    std::unique_ptr<DesktopOutput> m_desktop;
};

}  // namespace audio

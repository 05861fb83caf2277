/*
 * Keeps a sample clock on host time and passes what an endpoint plays to the machine's device, a
 * capture function or both. An endpoint starts the clock at its next frame, waits in WaitForFrame
 * until that frame is due, then hands over samples, which Play gathers into one interleaved float
 * mix. The clock is a single offset, m_timeOfFrameZero, from which due times and the current frame
 * are worked out; Play does not touch it.
 */
#include "host/audio/speaker.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/audio/desktop_output.h"

namespace audio {
namespace {

// Play works in pieces of this many frames, so the mix made once in the constructor serves a block
// of any length.
constexpr std::size_t kMixFrames = 1024;
constexpr zel::Duration kLongestBacklog = std::chrono::milliseconds(100);

/// A card with fewer channels than the stream plays its first pairs, and an odd channel of the card goes unused. The
/// cabinet's first pair is its main speakers; the others are its woofer, headphones and side speakers, which carry
/// the same music at volumes of their own and would only raise and colour it if they were added.
int OutputChannels(int streamChannels, int cardChannels) {
    if (streamChannels <= cardChannels)
        return streamChannels;
    // A stream of 8 channels gets 4 on a card with 5, and 1 on a mono card.
    return std::max(1, cardChannels - cardChannels % 2);
}

}  // namespace

// Members are initialized in the order of their declaration, so m_card must stay first: the
// channel count and frame length read it after the parameter has been moved from. A clockError of
// 0.001 at 48000 Hz shortens a frame from 20833 to 20813 ns.
Speaker::Speaker(std::shared_ptr<const SoundCard> card, int channels, int sampleRate)
    : m_card(std::move(card)),
      m_channels(channels),
      m_outputChannels(OutputChannels(channels, m_card->channels)),
      m_sampleRate(sampleRate),
      m_nanosecondsPerFrame(1e9 / (sampleRate * (1.0 + m_card->clockError))),
      m_mix(kMixFrames * m_outputChannels) {
    if (m_card->audible)
        m_desktop = std::make_unique<DesktopOutput>(m_outputChannels, sampleRate);
}

Speaker::~Speaker() = default;

void Speaker::StartClock(std::int64_t frame) {
    // Shifts the offset by however far the frame's due time is from now, which makes the frame due
    // now.
    m_timeOfFrameZero = m_timeOfFrameZero.load() + (zel::Now() - TimeOfFrame(frame));
}

std::int64_t Speaker::CurrentFrame() const {
    return std::llround(static_cast<double>((zel::Now() - m_timeOfFrameZero.load()).count()) / m_nanosecondsPerFrame);
}

zel::Duration Speaker::TimeOfFrame(std::int64_t frame) const {
    return m_timeOfFrameZero.load() + zel::Duration(std::llround(static_cast<double>(frame) * m_nanosecondsPerFrame));
}

bool Speaker::PacedByDevice() const {
    return m_desktop && m_desktop->PacesCard();
}

zel::Duration Speaker::HeardDelay() const {
    return m_desktop ? m_desktop->HeardDelay() : zel::Duration::zero();
}

bool Speaker::WaitForFrame(std::int64_t frame, zel::Duration timeout) {
    const zel::Duration due = TimeOfFrame(frame);
    // A stalled card is ruled out first, so that the device cannot release a frame for it. Failing
    // on the host clock still sleeps the timeout out, which keeps a caller's retry loop from
    // spinning.
    if (!m_card->stalled && PacedByDevice()) {
        if (!m_desktop->WaitToPlay(due, timeout))
            return false;
    } else if (m_card->stalled || due - zel::Now() > timeout) {
        zel::SleepFor(timeout);
        return false;
    } else {
        zel::SleepUntil(due);
    }
    // A frame 40 ms late leaves the clock alone, and the following ones return at once until the
    // caller has caught up. From 100 ms on, the frame is made due now, or the whole backlog would
    // be played in a rush.
    if (zel::Now() - due >= kLongestBacklog)
        StartClock(frame);
    return true;
}

void Speaker::Play(std::span<const ChannelView> channels, std::size_t frames) {
    if (!m_desktop && !m_card->capture)
        return;
    const auto outputs = static_cast<std::size_t>(m_outputChannels);
    const std::span<const ChannelView> played = channels.first(std::min(outputs, channels.size()));
    for (std::size_t done = 0; done < frames; done += kMixFrames) {
        const std::size_t count = std::min(kMixFrames, frames - done);
        const std::span<float> mix = std::span(m_mix).first(count * outputs);
        // An output for which the caller gave no channel stays silent instead of repeating the
        // previous piece.
        std::ranges::fill(mix, 0.0f);
        for (std::size_t channel = 0; channel < played.size(); ++channel) {
            const ChannelView& view = played[channel];
            for (std::size_t frame = 0; frame < count; ++frame)
                mix[frame * outputs + channel] =
                    m_card->amplifierGain * ReadSample(view.first + (done + frame) * view.stride, view.layout);
        }
        if (m_desktop)
            m_desktop->Play(mix);
        // The capture gets the amplified samples, as the device does, which may exceed 1.
        if (m_card->capture)
            m_card->capture(mix, m_outputChannels, m_sampleRate);
    }
}

// Describes each channel as a view that steps over whole frames: in 16-bit stereo, channel 1
// starts at byte 2 with a stride of 4. The layout must be that of the format whose channel count
// the speaker was made with.
void Speaker::PlayInterleaved(std::span<const std::byte> frames, const SampleLayout& layout) {
    const auto frameBytes = static_cast<std::size_t>(m_channels * layout.bytes);
    std::array<ChannelView, kMaxChannels> views;
    for (int channel = 0; channel < m_channels; ++channel)
        views[channel] = {frames.data() + channel * layout.bytes, frameBytes, layout};
    Play(std::span(views).first(m_channels), frames.size() / frameBytes);
}

}  // namespace audio

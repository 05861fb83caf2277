/*
 * Plays a queue of frames one period at a time, in shared or exclusive mode. After Initialize and
 * Start, the caller fills the space from GetBuffer, commits it with ReleaseBuffer and calls
 * WaitForPeriod, which plays the front of the buffer when it is due and moves the rest forward.
 * m_queuedFrames marks where queued data ends in m_buffer. m_playedFrames runs on across stops,
 * and Start sets the speaker's clock by it.
 */
#include "host/audio/stream_endpoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/audio/speaker.h"

namespace audio {
namespace {

constexpr std::size_t kExclusiveAlignment = 128;
constexpr std::size_t kSharedPeriodsPerBuffer = 2;
constexpr int kMixBits = 32;

}  // namespace

std::unique_ptr<StreamEndpoint> StreamEndpoint::OpenDefault() {
    auto card = CurrentSoundCard();
    return card->present ? std::make_unique<StreamEndpoint>(std::move(card)) : nullptr;
}

StreamEndpoint::StreamEndpoint(std::shared_ptr<const SoundCard> card) : m_card(std::move(card)) {}

StreamEndpoint::~StreamEndpoint() = default;

bool StreamEndpoint::SupportsExclusive(const WaveFormat& format) const {
    return LayoutOf(format) && format.channels <= m_card->channels && format.bitsPerSample <= m_card->exclusiveBits;
}

WaveFormat StreamEndpoint::GetMixFormat() const {
    if (m_card->plainMixFormat)
        return MakePlainFormat(WaveTag::Float, m_card->mixSampleRate, kMixBits, m_card->channels);
    return MakeExtensibleFormat(WaveTag::Float, m_card->mixSampleRate, kMixBits, kMixBits,
                                SpeakerMask(m_card->channels));
}

StreamEndpoint::InitResult StreamEndpoint::Initialize(ShareMode mode, StreamTime period, const WaveFormat& format) {
    const bool exclusive = mode == ShareMode::Exclusive;
    const std::optional<SampleLayout> layout = LayoutOf(format);
    // The card's limits on channels and bits bind exclusive streams alone; a shared one needs just
    // a valid layout and a long enough period.
    if (!layout || period < kMinimumPeriod || (exclusive && !SupportsExclusive(format)))
        return InitResult::Failed;

    // Rounds to the nearest frame, because a period given as time rarely hits one exactly: 10.6666
    // ms at 48000 Hz is 511.997 frames, and cutting that to 511 would miss the alignment below.
    m_periodFrames =
        static_cast<std::size_t>(std::llround(std::chrono::duration<double>(period).count() * format.sampleRate));
    if (exclusive && m_periodFrames % kExclusiveAlignment != 0) {
        // The buffer size is set although the attempt fails: it is the next aligned size, 512 for
        // a period of 441 frames.
        m_bufferFrames = (m_periodFrames / kExclusiveAlignment + 1) * kExclusiveAlignment;
        return InitResult::BufferSizeNotAligned;
    }
    // A shared buffer holds a second period, which can be queued behind the one about to play.
    m_bufferFrames = exclusive ? m_periodFrames : m_periodFrames * kSharedPeriodsPerBuffer;
    m_layout = *layout;
    m_frameBytes = format.blockAlign;
    m_buffer.assign(m_bufferFrames * m_frameBytes, std::byte{});
    m_speaker = std::make_unique<Speaker>(m_card, format.channels, static_cast<int>(format.sampleRate));
    return InitResult::Ok;
}

bool StreamEndpoint::Start() {
    if (!m_speaker || !m_card->streamStarts)
        return false;
    // Makes the first unplayed frame due now, however long the stream stood still.
    m_speaker->StartClock(m_playedFrames);
    m_running = true;
    return true;
}

// Dropping the count is enough to discard the queue: WaitForPeriod clears everything behind it
// before playing.
void StreamEndpoint::StopAndReset() {
    m_running = false;
    m_queuedFrames = 0;
}

bool StreamEndpoint::WaitForPeriod(zel::Duration timeout) {
    if (!m_running) {
        zel::SleepFor(timeout);
        return false;
    }
    if (!m_speaker->WaitForFrame(m_playedFrames, timeout))
        return false;

    const std::span<std::byte> buffer = m_buffer;
    const std::size_t periodBytes = m_periodFrames * m_frameBytes;
    // Must come before playing: if the caller queued less than a period, the remainder is silence
    // and not old samples.
    std::ranges::fill(buffer.subspan(m_queuedFrames * m_frameBytes), std::byte{});
    m_speaker->PlayInterleaved(buffer.first(periodBytes), m_layout);
    // The ranges may overlap, which a forward copy to a lower address allows. In exclusive mode
    // the period is the whole buffer and nothing moves.
    std::ranges::copy(buffer.subspan(periodBytes), buffer.begin());
    // The count is unsigned, so with 300 frames queued and a period of 441 it must stop at 0.
    m_queuedFrames -= std::min(m_queuedFrames, m_periodFrames);
    // Advances by a full period even when fewer frames were queued, as the silence took up its
    // time too.
    m_playedFrames += static_cast<std::int64_t>(m_periodFrames);
    return true;
}

// Gives the space right behind the queue, or nothing if it does not fit whole. The queue grows in
// ReleaseBuffer, so a second call before that returns the same place.
std::span<std::byte> StreamEndpoint::GetBuffer(std::size_t frames) {
    if (!m_speaker || m_queuedFrames + frames > m_bufferFrames)
        return {};
    return std::span(m_buffer).subspan(m_queuedFrames * m_frameBytes, frames * m_frameBytes);
}

void StreamEndpoint::ReleaseBuffer(std::size_t frames) {
    // The limit keeps the offsets computed from the queue inside the buffer, even if more is
    // released than was handed out.
    m_queuedFrames = std::min(m_queuedFrames + frames, m_bufferFrames);
}

}  // namespace audio

/*
 * Plays a ring of equal blocks by a Speaker's sample clock. SetFormat, CreateBuffer and Play come
 * in that order; WaitForNotification then sleeps until the next block is due and hands it to the
 * speaker, while the caller refills the ring through Lock. m_startedBlocks counts on past the end
 * of the ring, and due times, play position and ring offsets all follow from it.
 */
#include "host/audio/ring_endpoint.h"

#include <utility>

#include "host/audio/speaker.h"

namespace audio {

std::unique_ptr<RingEndpoint> RingEndpoint::OpenDefault() {
    auto card = CurrentSoundCard();
    return card->present ? std::make_unique<RingEndpoint>(std::move(card)) : nullptr;
}

RingEndpoint::RingEndpoint(std::shared_ptr<const SoundCard> card) : m_card(std::move(card)) {}

RingEndpoint::~RingEndpoint() = default;

bool RingEndpoint::SetFormat(const WaveFormat& format) {
    // Once there is a speaker, it and the block length rest on the old format.
    if (m_speaker || !LayoutOf(format))
        return false;
    m_format = format;
    return true;
}

bool RingEndpoint::CreateBuffer(std::size_t blockBytes, std::size_t blockCount) {
    if (!LayoutOf(m_format) || blockBytes == 0 || blockCount == 0 || blockBytes % m_format.blockAlign != 0)
        return false;
    m_blockFrames = static_cast<std::int64_t>(blockBytes / m_format.blockAlign);
    m_ring.assign(blockBytes * blockCount, std::byte{});
    m_speaker = std::make_unique<Speaker>(m_card, m_format.channels, static_cast<int>(m_format.sampleRate));
    return true;
}

void RingEndpoint::Play() {
    if (!m_speaker || m_playing)
        return;
    // The next block is due at once, so time spent stopped does not count as lateness.
    m_speaker->StartClock(StartFrameOf(m_startedBlocks));
    m_playing = true;
}

void RingEndpoint::Stop() {
    m_playing = false;
}

bool RingEndpoint::WaitForNotification(zel::Duration timeout) {
    if (!m_playing) {
        zel::SleepFor(timeout);
        return false;
    }
    if (!m_speaker->WaitForFrame(StartFrameOf(m_startedBlocks), timeout))
        return false;
    // Also plays the blocks whose start has passed meanwhile. With blocks of 512 frames, 3 started
    // and the clock at frame 2100, blocks 3 and 4 (from 1536 and 2048) play and block 5 (from
    // 2560) waits.
    do {
        m_speaker->PlayInterleaved(BytesOf(m_startedBlocks++), *LayoutOf(m_format));
    } while (StartFrameOf(m_startedBlocks) <= m_speaker->CurrentFrame());
    return true;
}

std::size_t RingEndpoint::GetPlayPosition() const {
    if (m_startedBlocks == 0)
        return 0;
    // With four blocks of 2048 bytes and six started, this is 5 * 2048 % 8192 = 2048.
    return static_cast<std::size_t>(StartFrameOf(m_startedBlocks - 1)) * m_format.blockAlign % m_ring.size();
}

std::span<std::byte> RingEndpoint::Lock(std::size_t offset, std::size_t bytes) {
    // Compared by subtraction, as offset + bytes could overflow.
    if (offset > m_ring.size() || bytes > m_ring.size() - offset)
        return {};
    return std::span(m_ring).subspan(offset, bytes);
}

std::span<std::byte> RingEndpoint::BytesOf(std::int64_t block) {
    const std::size_t blockBytes = static_cast<std::size_t>(m_blockFrames) * m_format.blockAlign;
    return Lock(static_cast<std::size_t>(block) * blockBytes % m_ring.size(), blockBytes);
}

}  // namespace audio

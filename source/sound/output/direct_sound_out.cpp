/*
 * Plays through a ring buffer that is paced by its notifications. Each lock waits for one, derives
 * the block to write from the play position, and hands out the ring's own memory.
 */
#include "sound/output/direct_sound_out.h"

#include <utility>

#include "sound/base/logger.h"

namespace QZSoundLib2017 {
namespace {

constexpr std::size_t kBlockCount = 5;
constexpr std::size_t kBlockMilliseconds = 50;

}  // namespace

bool CDirectSoundOut::Open(const WaveFormat& format) {
    CLogger& logger = GetSoundLibLogger();
    std::unique_ptr<audio::RingEndpoint> ring = audio::RingEndpoint::OpenDefault();
    if (!ring) {
        logger.Log("FAILED to DirectSoundCreate8");
        return false;
    }
    logger.Log("DirectSound: Device created.");
    if (!ring->SetFormat(format)) {
        logger.Log("DirectSound: Can't set format.");
        return false;
    }
    // Rounded to whole frames before the bytes are counted: 44100 Hz gives 2205 frames, or 8820
    // bytes at 4 bytes a frame.
    const std::size_t blockBytes = format.blockAlign * (format.sampleRate * kBlockMilliseconds / 1000);
    if (!ring->CreateBuffer(blockBytes, kBlockCount))
        return false;
    logger.Log("DirectSound: Primary buffer created.");
    // Members change only now, so a failed Open leaves the former ring in use.
    m_ring = std::move(ring);
    m_format = format;
    m_blockBytes = blockBytes;
    return true;
}

bool CDirectSoundOut::Start() {
    if (m_ring)
        m_ring->Play();
    return m_ring != nullptr;
}

std::optional<std::span<std::byte>> CDirectSoundOut::LockBuffer(std::size_t bytes) {
    if (!m_ring || !m_ring->WaitForNotification(kBlockTimeout))
        return std::nullopt;
    // Counting notifications would fall behind whenever some of them merge.
    const std::size_t next = (m_ring->GetPlayPosition() / m_blockBytes + 1) % kBlockCount;
    // With blocks of 8820 bytes, position 20000 lies in block 2, so block 3 is locked at 26460;
    // after block 4 comes block 0.
    const std::span<std::byte> block = m_ring->Lock(next * m_blockBytes, m_blockBytes);
    // A request for any size but a full block gets nothing.
    return block.size() == bytes ? std::optional(block) : std::nullopt;
}

void CDirectSoundOut::Stop() {
    if (m_ring)
        m_ring->Stop();
}

}  // namespace QZSoundLib2017

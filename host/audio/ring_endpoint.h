#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/audio/sample_type.h"
#include "host/zel/time.h"

namespace audio {

class Speaker;
struct SoundCard;

/// A looping buffer of equal blocks on the default device, which notifies whenever a block starts to play.
/// One thread uses it at a time.
class RingEndpoint {
public:
    /// Null when there is no device.
    static std::unique_ptr<RingEndpoint> OpenDefault();

    explicit RingEndpoint(std::shared_ptr<const SoundCard> card);
    ~RingEndpoint();

    bool SetFormat(const WaveFormat& format);
    /// Makes a silent ring. Needs a format, and blocks of whole frames.
    bool CreateBuffer(std::size_t blockBytes, std::size_t blockCount);

    /// Plays on from where it stopped.
    void Play();
    void Stop();

    /// False when the time ran out. Notifications that the caller came too late for merge into one.
    bool WaitForNotification(zel::Duration timeout);
    /// A byte offset inside the block that last started to play.
    std::size_t GetPlayPosition() const;
    /// Empty when the range is not inside the ring.
    std::span<std::byte> Lock(std::size_t offset, std::size_t bytes);

private:
    std::int64_t StartFrameOf(std::int64_t block) const { return block * m_blockFrames; }
    std::span<std::byte> BytesOf(std::int64_t block);

    std::shared_ptr<const SoundCard> m_card;
    std::unique_ptr<Speaker> m_speaker;
    WaveFormat m_format;
    std::vector<std::byte> m_ring;
    std::int64_t m_blockFrames = 0;
    std::int64_t m_startedBlocks = 0;
    bool m_playing = false;
};

}  // namespace audio

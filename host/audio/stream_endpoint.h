#pragma once

#include <chrono>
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

enum class ShareMode { Shared = 0, Exclusive = 1 };

/// The unit of a stream's periods.
using StreamTime = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A stream to the default endpoint, which plays one period of what is queued each time it signals.
/// One thread uses it at a time.
class StreamEndpoint {
public:
    enum class InitResult { Ok, BufferSizeNotAligned, Failed };

    static constexpr StreamTime kDefaultPeriod = std::chrono::milliseconds(10);
    static constexpr StreamTime kMinimumPeriod = std::chrono::milliseconds(3);

    /// Null when there is no endpoint.
    static std::unique_ptr<StreamEndpoint> OpenDefault();

    explicit StreamEndpoint(std::shared_ptr<const SoundCard> card);
    ~StreamEndpoint();

    bool SupportsExclusive(const WaveFormat& format) const;
    /// The format of a shared stream; it may be a plain one.
    WaveFormat GetMixFormat() const;

    /// After BufferSizeNotAligned, GetBufferFrames tells the nearest size that would do.
    InitResult Initialize(ShareMode mode, StreamTime period, const WaveFormat& format);
    std::size_t GetBufferFrames() const { return m_bufferFrames; }
    std::size_t GetQueuedFrames() const { return m_queuedFrames; }

    bool Start();
    /// Stops, and discards what is queued.
    void StopAndReset();

    /// Waits for the next signal; false when the time ran out.
    bool WaitForPeriod(zel::Duration timeout);
    /// Room for frames behind those queued; empty when there is not that much.
    std::span<std::byte> GetBuffer(std::size_t frames);
    /// Queues frames that were written to GetBuffer.
    void ReleaseBuffer(std::size_t frames);

private:
    std::shared_ptr<const SoundCard> m_card;
    std::unique_ptr<Speaker> m_speaker;
    SampleLayout m_layout;
    std::size_t m_frameBytes = 0;
    std::size_t m_periodFrames = 0;
    std::size_t m_bufferFrames = 0;
    std::size_t m_queuedFrames = 0;
    std::vector<std::byte> m_buffer;
    std::int64_t m_playedFrames = 0;
    bool m_running = false;
};

}  // namespace audio

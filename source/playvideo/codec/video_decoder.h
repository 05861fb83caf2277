#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "host/gfx/image.h"
#include "host/zel/thread.h"
#include "playvideo/codec/decoder_core.h"
#include "playvideo/codec/guarded_queue.h"

namespace Nvc {

/// Makes ahead, on any thread, the surfaces of the next decoder opened at that output size, which it then takes
/// instead of filling fresh ones as it opens; a second preparation replaces the first.
void PrepareSurfaces(media::Size outputSize);
/// Whether surfaces of that size wait for a decoder.
bool HasPreparedSurfaces(media::Size outputSize);
/// Lets go of the surfaces that no decoder took.
void DropPreparedSurfaces();

/// The surface is valid only during the call.
using NvcFrameCallback = std::function<void(const gfx::Image& surface, media::Time time, std::uint64_t userValue)>;

/// Decodes and converts on a thread of its own. At most three packets wait before it and three frames behind it.
class NvcVideoDecoderImpl {
public:
    explicit NvcVideoDecoderImpl(media::Codec codec) : m_codec(codec) {}
    ~NvcVideoDecoderImpl() { EndRun(); }

    /// Ends an earlier run first.
    bool Open(media::Size maxSize, media::Size outputSize, std::span<const std::uint8_t> sequenceHeader = {});
    /// Drops every packet and frame, and returns once that is done.
    void Reset();

    bool CanPush() const;
    /// False when there is no room. No bytes ask for the pictures that are still held back.
    bool Push(std::span<const std::uint8_t> bytes, media::Time time, std::uint64_t userValue);
    /// Later packets are dropped; the frames of the earlier ones still come.
    void EndOfStream() { m_packetQueue.Close(); }

    /// Hands out the next frame if one is ready; without a callback it is discarded. False after the last one.
    bool PopFrame(const NvcFrameCallback& callback = {});
    /// Ends the stream. False while frames remain to be popped.
    bool Close();

private:
    struct NvcPacket {
        media::Packet packet;
        std::uint64_t userValue;
    };
    struct NvcFrameRecord {
        int slot;
        media::Time time;
        std::uint64_t userValue;
    };
    struct PendingPicture {
        media::Picture picture;
        std::uint64_t userValue;
    };

    void EndRun();
    void StartCore();
    void DecodeThread();
    void Decode(const NvcPacket& input);
    bool DeliverPicture();
    void ServiceReset();

    media::Codec m_codec;
    media::Size m_maxSize;
    std::vector<std::uint8_t> m_sequenceHeader;
    std::vector<gfx::Image> m_surfacePool;
    GuardedQueue<int> m_freeSlots;
    GuardedQueue<std::shared_ptr<const NvcPacket>> m_packetQueue;
    GuardedQueue<NvcFrameRecord> m_frameQueue;
    std::atomic<bool> m_resetRequested = false;

    // The decode thread's own, while it runs.
    std::unique_ptr<NvcCuvDecoder> m_core;
    std::multiset<media::Time> m_pendingTimes;
    std::deque<std::uint64_t> m_pendingUserValues;
    std::deque<PendingPicture> m_pendingPictures;

    zel::Thread m_decodeThread;
};

}  // namespace Nvc

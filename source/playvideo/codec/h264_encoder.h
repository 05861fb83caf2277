#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/display/display.h"
#include "host/gfx/image.h"
#include "host/media/encoder.h"
#include "host/zel/thread.h"
#include "playvideo/codec/guarded_queue.h"

namespace Nvc {

/// Two numbers that travel with a frame to its packet. The first is its time in units of 100 ns.
struct FrameTags {
    std::int64_t a = 0;
    std::int64_t b = 0;
};

/// The bytes are valid only during the call.
using PacketCallback = std::function<void(std::span<const std::uint8_t> bytes, FrameTags tags)>;

/// Copies the area that both have.
void CopySurface(const gfx::Image& source, gfx::Image& destination);

/// Encodes surfaces on a thread of its own. With three frames waiting it drops the next rather than hold up the
/// caller, who is on the main thread.
class NvcH264EncoderImpl {
public:
    ~NvcH264EncoderImpl() { FinishWaiting(); }

    /// Ends an earlier run first and discards its output.
    bool Initialize(gfx::Device& device, int width, int height, int rateNumerator, int rateDenominator,
                    int kilobitsPerSecond);

    /// Copies the surface at once. False when the frame is dropped.
    bool EncodeFrame(const gfx::Surface& source, FrameTags tags);
    /// The same for the frame that a screen presented last.
    bool EncodeScreen(display::Screen screen, FrameTags tags);
    /// The frames that were taken are still encoded.
    void RequestStop();
    /// Hands out the next packet if one is ready. False after the last one.
    bool PopOutput(const PacketCallback& callback = {});
    /// Hands out every packet that is ready now.
    void DrainOutput(const PacketCallback& callback = {});
    /// Asks for the stop. False until every packet has been collected.
    bool Finish();
    /// Asks for the stop, waits without spinning until the frames that were taken are encoded, and hands out every
    /// packet left. Any thread may call it once the one that fed the encoder is done with it.
    void FinishWaiting(const PacketCallback& callback = {});

private:
    struct PendingFrame {
        gfx::Image surface;
        FrameTags tags;
        /// Nothing was read into the surface: the frame shows the picture of the one before.
        bool repeatsLatest = false;
    };
    struct OutputPacket {
        std::vector<std::uint8_t> bytes;
        FrameTags tags;
    };

    /// Reads the picture into a surface, only when one is free for it; without a read the frame repeats the one
    /// before.
    bool Queue(const std::function<void(gfx::Image& surface)>& read, FrameTags tags);
    void EncoderThread();
    void QueueOutput(std::vector<media::Packet> packets, std::deque<FrameTags>& tags);

    gfx::Device* m_device = nullptr;
    /// The encoder's thread's while it runs, which closes it as it ends.
    std::unique_ptr<media::Encoder> m_encoder;
    GuardedQueue<gfx::Image> m_freeSurfaces;
    /// The main thread's: the screen as last read, kept for the next read.
    gfx::Image m_screenPicture;
    /// The main thread's: the screen's version at the read of the latest frame, none after a frame of a surface.
    std::optional<std::uint64_t> m_screenVersion;
    GuardedQueue<PendingFrame> m_pendingFrames;
    GuardedQueue<OutputPacket> m_outputPackets;
    bool m_stopRequested = false;
    zel::Thread m_thread;
};

}  // namespace Nvc

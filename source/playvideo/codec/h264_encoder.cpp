#include "playvideo/codec/h264_encoder.h"

#include <algorithm>
#include <optional>

#include "host/gfx/capture.h"
#include "host/gfx/device.h"

namespace Nvc {
namespace {

constexpr int kSurfaceCount = 3;
constexpr int kEncoderThreads = 4;
constexpr std::int64_t kAverageBitsPerKilobit = 1000;
constexpr std::int64_t kMaximumBitsPerKilobit = 1500;

/// The first frame is a key frame, and then one after 61 others or two seconds, whichever comes first.
class KeyFrameCadence {
public:
    bool IsDue(media::Time time) {
        if (m_keyTime && m_framesSinceKey++ <= kMaxFrames && time - *m_keyTime < kMaxSpan)
            return false;
        m_framesSinceKey = 0;
        m_keyTime = time;
        return true;
    }

private:
    static constexpr int kMaxFrames = 60;
    static constexpr media::Time kMaxSpan = 2 * media::kSecond;

    int m_framesSinceKey = 0;
    std::optional<media::Time> m_keyTime;
};

}  // namespace

void CopySurface(const gfx::Image& source, gfx::Image& destination) {
    for (std::ptrdiff_t y = 0; y < std::min(source.height, destination.height); ++y) {
        std::copy_n(source.pixels.begin() + y * source.width, std::min(source.width, destination.width),
                    destination.pixels.begin() + y * destination.width);
    }
}

bool NvcH264EncoderImpl::Initialize(gfx::Device& device, int width, int height, int rateNumerator, int rateDenominator,
                                    int kilobitsPerSecond) {
    FinishWaiting();
    m_device = &device;
    m_encoder = media::Encoder::Create({.size = {width, height},
                                        .rateNumerator = rateNumerator,
                                        .rateDenominator = rateDenominator,
                                        .averageBitRate = kilobitsPerSecond * kAverageBitsPerKilobit,
                                        .maximumBitRate = kilobitsPerSecond * kMaximumBitsPerKilobit,
                                        .threads = kEncoderThreads});
    if (!m_encoder)
        return false;
    m_stopRequested = false;
    m_screenVersion.reset();
    m_pendingFrames.Clear();
    m_outputPackets.Clear();
    m_thread = zel::Thread("VideoEncoder", [this] { EncoderThread(); });
    if (!m_thread.Joinable())
        return false;
    for (int i = 0; i < kSurfaceCount; ++i)
        m_freeSurfaces.Push(gfx::Image(width, height, gfx::kBlack));
    return true;
}

bool NvcH264EncoderImpl::EncodeFrame(const gfx::Surface& source, FrameTags tags) {
    m_screenVersion.reset();
    return Queue([&](gfx::Image& surface) { CopySurface(m_device->ReadBack(source), surface); }, tags);
}

bool NvcH264EncoderImpl::EncodeScreen(display::Screen screen, FrameTags tags) {
    // A screen that shows what it showed at the last read is not read again: the frame takes the last picture.
    const std::optional<std::uint64_t> version = gfx::ScreenVersion(screen);
    if (version && version == m_screenVersion)
        return Queue({}, tags);
    const bool queued = Queue(
        [this, screen](gfx::Image& surface) {
            // A screen read in every frame reads into the picture of the frame before, and one of the surface's size
            // changes places with it rather than be copied.
            gfx::CaptureScreen(screen, m_screenPicture);
            if (m_screenPicture.width == surface.width && m_screenPicture.height == surface.height)
                std::swap(m_screenPicture, surface);
            else
                CopySurface(m_screenPicture, surface);
        },
        tags);
    if (queued)
        m_screenVersion = version;
    return queued;
}

bool NvcH264EncoderImpl::Queue(const std::function<void(gfx::Image& surface)>& read, FrameTags tags) {
    auto surface = m_stopRequested ? std::nullopt : m_freeSurfaces.Pop();
    if (!surface)
        return false;
    if (read)
        read(*surface);
    return m_pendingFrames.Push({std::move(*surface), tags, !read});
}

void NvcH264EncoderImpl::RequestStop() {
    m_stopRequested = true;
    m_pendingFrames.Close();
}

bool NvcH264EncoderImpl::PopOutput(const PacketCallback& callback) {
    if (!m_thread.Joinable() || m_outputPackets.IsClosedAndEmpty())
        return false;
    if (const auto packet = m_outputPackets.Pop(); packet && callback)
        callback(packet->bytes, packet->tags);
    return true;
}

void NvcH264EncoderImpl::DrainOutput(const PacketCallback& callback) {
    while (m_outputPackets.Size() > 0 && PopOutput(callback)) {
    }
}

bool NvcH264EncoderImpl::Finish() {
    RequestStop();
    if (m_thread.Joinable() && !m_outputPackets.IsClosedAndEmpty())
        return false;
    m_thread = {};
    m_encoder.reset();
    m_freeSurfaces.Clear();
    m_screenPicture = {};
    return true;
}

void NvcH264EncoderImpl::FinishWaiting(const PacketCallback& callback) {
    RequestStop();
    m_thread.Join();
    // The thread closed the packets' queue as it ended, so what is in it now is all there is.
    while (const auto packet = m_outputPackets.Pop()) {
        if (callback)
            callback(packet->bytes, packet->tags);
    }
    Finish();
}

void NvcH264EncoderImpl::EncoderThread() {
    KeyFrameCadence cadence;
    std::deque<FrameTags> tags;
    // The latest picture that a frame brought, which a frame that repeats it encodes again. It changes places with
    // each new one, so one more surface than the free ones goes round.
    gfx::Image latest;
    while (!m_pendingFrames.IsClosedAndEmpty()) {
        auto frame = m_pendingFrames.Pop();
        if (!frame) {
            zel_thread_sleep(1);
            continue;
        }
        if (!frame->repeatsLatest) {
            if (latest.width != frame->surface.width || latest.height != frame->surface.height)
                latest = gfx::Image(frame->surface.width, frame->surface.height, gfx::kBlack);
            std::swap(latest, frame->surface);
        }
        tags.push_back(frame->tags);
        QueueOutput(m_encoder->Encode(latest, cadence.IsDue(frame->tags.a)), tags);
        m_freeSurfaces.Push(std::move(frame->surface));
    }
    QueueOutput(m_encoder->Finish(), tags);
    // Closed here, before the last packet is known to be out: closing gives back the storage of its frames, which
    // took the frame that ends the encoding some milliseconds.
    m_encoder.reset();
    m_outputPackets.Close();
}

void NvcH264EncoderImpl::QueueOutput(std::vector<media::Packet> packets, std::deque<FrameTags>& tags) {
    for (media::Packet& packet : packets) {
        m_outputPackets.Push({std::move(packet.bytes), tags.front()});
        tags.pop_front();
    }
}

}  // namespace Nvc

/*
 * Decodes pushed packets on a separate thread and hands the pictures back as converted surfaces.
 * Packets pass through m_packetQueue to DecodeThread, which keeps decoded pictures in
 * m_pendingPictures until DeliverPicture finds a free slot, and PopFrame gives the slot back after
 * its callback. The slot numbers index m_surfacePool, so whoever holds a number has that surface
 * to itself. Closing the packet queue ends the thread, but only once the caller has popped enough
 * frames for the rest to fit.
 */
#include "playvideo/codec/video_decoder.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "playvideo/codec/color_conversion.h"
#include "qz2d/immortal.h"

namespace Nvc {
namespace {

constexpr int kSurfaceCount = 3;
constexpr std::size_t kMaxPendingPackets = 3;
constexpr int kConvertibleBitDepth = 8;

struct PreparedSurfaces {
    std::mutex mutex;
    media::Size size;
    std::vector<gfx::Image> surfaces;
};

PreparedSurfaces& GetPreparedSurfaces() {
    static auto& prepared = QZ2D::MakeImmortal<PreparedSurfaces>();
    return prepared;
}

std::vector<gfx::Image> MakeSurfaces(media::Size size) {
    return std::vector<gfx::Image>(kSurfaceCount, gfx::Image(size.width, size.height, gfx::kBlack));
}

/// Empty where none of that size wait.
std::vector<gfx::Image> TakePreparedSurfaces(media::Size size) {
    PreparedSurfaces& prepared = GetPreparedSurfaces();
    const std::scoped_lock lock(prepared.mutex);
    if (prepared.size != size)
        return {};
    return std::exchange(prepared.surfaces, {});
}

}  // namespace

void PrepareSurfaces(media::Size outputSize) {
    // Filled before the lock is taken. After the swap it holds the earlier surfaces, which are
    // freed only once the lock, declared later, is released.
    std::vector<gfx::Image> made = MakeSurfaces(outputSize);
    PreparedSurfaces& prepared = GetPreparedSurfaces();
    const std::scoped_lock lock(prepared.mutex);
    prepared.size = outputSize;
    std::swap(prepared.surfaces, made);
}

bool HasPreparedSurfaces(media::Size outputSize) {
    PreparedSurfaces& prepared = GetPreparedSurfaces();
    const std::scoped_lock lock(prepared.mutex);
    return prepared.size == outputSize && !prepared.surfaces.empty();
}

void DropPreparedSurfaces() {
    std::vector<gfx::Image> dropped;
    PreparedSurfaces& prepared = GetPreparedSurfaces();
    const std::scoped_lock lock(prepared.mutex);
    std::swap(prepared.surfaces, dropped);
}

bool NvcVideoDecoderImpl::Open(media::Size maxSize, media::Size outputSize,
                               std::span<const std::uint8_t> sequenceHeader) {
    EndRun();
    const auto [width, height] = outputSize;
    if (std::min(width, height) <= 0 || std::max(width, height) > gfx::kMaxTextureSize)
        return false;
    m_maxSize = maxSize;
    m_sequenceHeader.assign(sequenceHeader.begin(), sequenceHeader.end());
    StartCore();
    if (!m_core->HasParser())
        return false;

    m_packetQueue.Clear();
    // Slots left from an earlier run must go, or a number would be queued twice and two frames
    // would share a surface.
    m_freeSlots.Clear();
    m_surfacePool = TakePreparedSurfaces(outputSize);
    if (m_surfacePool.empty())
        m_surfacePool = MakeSurfaces(outputSize);
    for (int slot = 0; slot < kSurfaceCount; ++slot)
        m_freeSlots.Push(slot);
    m_decodeThread = zel::Thread("VideoDecoder", [this] { DecodeThread(); });
    return m_decodeThread.Joinable();
}

void NvcVideoDecoderImpl::Reset() {
    m_resetRequested = true;
    while (m_resetRequested && !m_decodeThread.Finished())
        zel_thread_sleep(0);
    m_resetRequested = false;
}

bool NvcVideoDecoderImpl::CanPush() const {
    return m_packetQueue.Size() < kMaxPendingPackets;
}

bool NvcVideoDecoderImpl::Push(std::span<const std::uint8_t> bytes, media::Time time, std::uint64_t userValue) {
    if (!CanPush())
        return false;
    // The decode thread copies the front item out of the queue, so a shared pointer spares a copy
    // of the bytes.
    m_packetQueue.Push(
        std::make_shared<NvcPacket>(NvcPacket{{.bytes = {bytes.begin(), bytes.end()}, .time = time}, userValue}));
    return true;
}

bool NvcVideoDecoderImpl::PopFrame(const NvcFrameCallback& callback) {
    if (m_frameQueue.IsClosedAndEmpty())
        return false;
    if (const auto frame = m_frameQueue.Pop()) {
        if (callback)
            callback(m_surfacePool[frame->slot], frame->time, frame->userValue);
        // Only after the callback, since the decode thread may write into the surface as soon as
        // its slot is free.
        m_freeSlots.Push(frame->slot);
    }
    return true;
}

bool NvcVideoDecoderImpl::Close() {
    if (!m_decodeThread.Joinable())
        return true;
    EndOfStream();
    if (!m_frameQueue.IsClosedAndEmpty())
        return false;
    m_decodeThread.Join();
    m_core.reset();
    m_surfacePool.clear();
    m_frameQueue.Clear();
    return true;
}

void NvcVideoDecoderImpl::EndRun() {
    while (!Close()) {
        // The thread may be waiting for a free slot; without these pops it would not finish and
        // Close would stay false.
        PopFrame();
        zel_thread_sleep(0);
    }
}

void NvcVideoDecoderImpl::StartCore() {
    m_pendingTimes.clear();
    m_pendingUserValues.clear();
    m_pendingPictures.clear();
    m_core = std::make_unique<NvcCuvDecoder>(m_codec, m_sequenceHeader, m_maxSize);
}

void NvcVideoDecoderImpl::DecodeThread() {
    while (true) {
        ServiceReset();
        // Pictures at hand go first, so no further packet is decoded while one still waits for a
        // slot.
        if (!m_pendingPictures.empty()) {
            if (!DeliverPicture())
                zel_thread_sleep(1);
        } else if (const auto input = m_packetQueue.Front()) {
            // It counts against the limit until it is decoded.
            Decode(**input);
            m_packetQueue.Pop();
        } else if (m_packetQueue.IsClosedAndEmpty()) {
            // The flush may run more than once: pictures it brings are delivered in the next
            // passes, and the thread ends when a flush adds none.
            Decode({});
            if (m_pendingPictures.empty())
                break;
        } else {
            zel_thread_sleep(1);
        }
    }
    m_frameQueue.Close();
}

void NvcVideoDecoderImpl::Decode(const NvcPacket& input) {
    if (!input.packet.bytes.empty()) {
        m_pendingTimes.insert(input.packet.time);
        m_pendingUserValues.push_back(input.userValue);
    }
    // Packets come in decoding order and pictures in display order, so each picture takes the earliest time left.
    for (media::Picture& picture : m_core->DecodePacket(input.packet)) {
        if (!m_pendingTimes.empty())
            picture.time = m_pendingTimes.extract(m_pendingTimes.begin()).value();
        // User values go out in the order they were pushed, while times are sorted: packets at 0,
        // 120 and 40 give pictures at 0, 40 and 120 with the first, second and third value.
        std::uint64_t userValue = 0;
        if (!m_pendingUserValues.empty()) {
            userValue = m_pendingUserValues.front();
            m_pendingUserValues.pop_front();
        }
        // Another depth is dropped only here, after its time and value were taken, so that later
        // pictures keep theirs.
        if (picture.format.bitDepth == kConvertibleBitDepth)
            m_pendingPictures.push_back({std::move(picture), userValue});
    }
}

bool NvcVideoDecoderImpl::DeliverPicture() {
    const std::optional<int> slot = m_freeSlots.Pop();
    if (!slot)
        return false;
    const auto& [picture, userValue] = m_pendingPictures.front();
    gfx::Image& surface = m_surfacePool[*slot];
    const int pitch = surface.width * static_cast<int>(sizeof(gfx::Color));
    Video::ConvertNv12ToBgra(
        {reinterpret_cast<std::uint8_t*>(surface.pixels.data()), pitch, surface.width, surface.height}, picture,
        Video::ColorMatrix::Bt709);
    // The name picture refers into the front entry, so pop_front has to come last.
    m_frameQueue.Push({*slot, picture.time, userValue});
    m_pendingPictures.pop_front();
    return true;
}

void NvcVideoDecoderImpl::ServiceReset() {
    if (!m_resetRequested)
        return;
    if (!m_packetQueue.IsClosedAndEmpty())
        m_packetQueue.Clear();
    // The slots of the dropped frames go back, or DeliverPicture would run out of them.
    while (const auto frame = m_frameQueue.Pop())
        m_freeSlots.Push(frame->slot);
    StartCore();
    // Cleared last, because Reset returns on it and a packet pushed before the queue was emptied
    // would be lost.
    m_resetRequested = false;
}

}  // namespace Nvc

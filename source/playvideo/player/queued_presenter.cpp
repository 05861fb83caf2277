/*
 * Runs the decode thread and passes its frames to the caller through two queues. A texture goes
 * from the pool to DecodeStep, then with a time through the frame queue, and back to the pool when
 * the frame's last holder lets go. SetReady has to come before Start, which ends the old thread
 * before it touches the state they share.
 */
#include "playvideo/player/queued_presenter.h"

#include <algorithm>
#include <utility>

#include "host/gfx/texture.h"
#include "host/zel/log.h"

namespace Video {

gfx::TexturePtr CreateFrameTexture(media::Size size) {
    // A format with alpha is uploaded as it lies in memory; X8R8G8B8 takes four times as long.
    auto texture = gfx::Texture::Create({size.width, size.height, gfx::Format::A8R8G8B8, gfx::Usage::Dynamic});
    if (texture)
        PaintBlack(*texture);
    return texture;
}

void PaintBlack(gfx::Texture& texture) {
    std::fill_n(texture.Lock().Row<gfx::Color>(0), texture.Width() * texture.Height(), gfx::kBlack);
}

/// Gives a texture back to its pool, if that is still there.
struct QueuedPresenter::ResourceHandler {
    ResourceHandler(std::weak_ptr<TexturePool> home, gfx::TexturePtr lent)
        : pool(std::move(home)), texture(std::move(lent)) {}
    ~ResourceHandler() {
        if (const auto home = pool.lock())
            home->Push(std::move(texture));
    }

    std::weak_ptr<TexturePool> pool;
    gfx::TexturePtr texture;
};

QueuedPresenter::QueuedPresenter(std::unique_ptr<media::ByteStream> stream, std::size_t textureCount)
    : m_reader(std::move(stream)), m_textureCount(textureCount) {}

void QueuedPresenter::SetReady(bool hasDecoder) {
    m_ready = hasDecoder && GetDuration() > 0;
    for (std::size_t i = 0; m_ready && i < m_textureCount; ++i)
        m_texturePool->Push(CreateFrameTexture({GetVideoInfo().width, GetVideoInfo().height}));
}

void QueuedPresenter::Start(bool loop) {
    if (!m_ready)
        return;
    // The thread has to be gone before the flag is read, as it may still set it. Dropping the old
    // frames below sends their textures back to the pool.
    StopDecoding();
    if (m_rewindNeeded.exchange(false)) {
        m_pending.reset();
        m_frameQueue.emplace(m_textureCount, OverflowPolicy::Block);
        m_lap = 0;
        m_lapHasFrames = false;
        m_reader.Rewind();
        OnRewind();
    }
    m_loop = loop;
    m_running = true;
    m_decodeThread = zel::Thread("VideoPresenter", [this] { DecodeThread(); });
    // Without a thread, the end marker lets IsEnded come true once the kept frames are handed out,
    // and the flag makes the next start begin afresh.
    if (!m_decodeThread.Joinable()) {
        m_rewindNeeded = true;
        m_frameQueue->PushEnd();
    }
}

std::optional<VideoFrame> QueuedPresenter::Update(media::Time time) {
    std::optional<VideoFrame> due;
    while (m_frameQueue) {
        if (!m_pending)
            m_pending = m_frameQueue->TryPop();
        if (!m_pending || m_pending->time > time)
            break;
        // With frames at 0, 33 and 66 and a time of 50, the frame at 0 is replaced by the one at
        // 33, which releases its texture, while 66 waits in m_pending.
        due = std::exchange(m_pending, std::nullopt);
        m_rewindNeeded = true;
    }
    return due;
}

bool QueuedPresenter::IsEnded() const {
    return !m_frameQueue || (!m_pending && m_frameQueue->IsEndAtFront());
}

void QueuedPresenter::StopDecoding() {
    m_running = false;
    m_decodeThread = {};
}

void QueuedPresenter::QueueSurface(media::Time time) {
    const auto handler = std::make_shared<ResourceHandler>(m_texturePool, std::exchange(m_pendingTexture, nullptr));
    // The pointer shares ownership of the handler, so its last release runs the handler's
    // destructor. The queue has a place for every texture, so this push does not have to wait for
    // room.
    m_frameQueue->Push({time, gfx::TexturePtr(handler, handler->texture.get())});
}

media::Time QueuedPresenter::ToPlayTime(media::Time time) {
    m_lapHasFrames = true;
    // A damaged file may time a frame long past the movie's end, where the movie would wait for it: it shows at the end
    // instead.
    if (time > GetDuration()) {
        if (!std::exchange(m_toldOfLateFrame, true))
            zel_log_warning("video", "The movie is damaged: a frame is timed past its end, where it is shown.");
        time = GetDuration();
    }
    // With a duration of 1000, a frame at 40 in lap 2 plays at 2040.
    return time + GetDuration() * m_lap;
}

bool QueuedPresenter::BeginNextLap(media::ReadStatus status) {
    m_rewindNeeded = true;
    // A movie without a single frame would go round for ever.
    if (status != media::ReadStatus::End || !m_loop || !std::exchange(m_lapHasFrames, false))
        return false;
    ++m_lap;
    return m_reader.Rewind();
}

void QueuedPresenter::DecodeThread() {
    while (m_running) {
        // A texture that the last step did not queue is used again. TryPop does not wait for one,
        // so the thread still sees m_running go false while all are out.
        if (!m_pendingTexture)
            m_pendingTexture = m_texturePool->TryPop().value_or(nullptr);
        const Progress progress = m_pendingTexture ? DecodeStep(m_pendingTexture) : Progress::Idle;
        if (progress == Progress::Idle)
            zel_thread_sleep(1);
        if (progress == Progress::Ended) {
            m_rewindNeeded = true;
            return m_frameQueue->PushEnd();
        }
    }
}

}  // namespace Video

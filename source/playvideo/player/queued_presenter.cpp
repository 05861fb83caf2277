#include "playvideo/player/queued_presenter.h"

#include <utility>

#include "playvideo/codec/color_conversion.h"

namespace Video {

QueuedPresenter::QueuedPresenter(std::unique_ptr<media::ByteStream> stream, std::size_t queueCapacity)
    : m_reader(std::move(stream)), m_queueCapacity(queueCapacity) {}

void QueuedPresenter::Start(bool loop) {
    if (!m_ready)
        return;
    StopDecoding();
    if (m_rewindNeeded.exchange(false)) {
        m_pending.reset();
        m_frameQueue.emplace(m_queueCapacity, OverflowPolicy::Block);
        m_lap = 0;
        m_lapHasFrames = false;
        m_reader.Rewind();
        OnRewind();
    }
    m_loop = loop;
    m_running = true;
    m_decodeThread = zel::Thread("VideoPresenter", [this] { DecodeThread(); });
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
        due = std::exchange(m_pending, std::nullopt);
        m_rewindNeeded = true;
    }
    return due;
}

bool QueuedPresenter::Render(const VideoFrame& frame, std::uint8_t* bits, int pitch, int rows) const {
    if (!m_ready || frame.picture.bytes.empty())
        return false;
    const auto convert = GetVideoInfo().hasBt709Primaries ? ConvertNv12ToBgrxBt709 : ConvertNv12ToBgrxBt601;
    convert({bits, pitch, pitch / static_cast<int>(sizeof(gfx::Color)), rows}, frame.picture);
    return true;
}

bool QueuedPresenter::IsEnded() const {
    return !m_frameQueue || (!m_pending && m_frameQueue->IsEndAtFront());
}

void QueuedPresenter::StopDecoding() {
    m_running = false;
    m_decodeThread = {};
}

media::Time QueuedPresenter::ToPlayTime(media::Time time) {
    m_lapHasFrames = true;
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
        const Progress progress = m_frameQueue->IsFull() ? Progress::Idle : DecodeStep();
        if (progress == Progress::Idle)
            zel_thread_sleep(1);
        if (progress == Progress::Ended) {
            m_rewindNeeded = true;
            return m_frameQueue->PushEnd();
        }
    }
}

}  // namespace Video

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "playvideo/player/bounded_queue.h"
#include "playvideo/player/frame_presenter.h"
#include "playvideo/player/source_reader.h"

namespace Video {

/// Dynamic, and opaque black.
gfx::TexturePtr CreateFrameTexture(media::Size size);
void PaintBlack(gfx::Texture& texture);

/// What both presenters share: a thread that fills a pool of textures with frames, and the choice of the due one.
/// A derived class calls StopDecoding in its destructor.
class QueuedPresenter : public IVideoFramePresenter {
public:
    bool IsReady() const override { return m_ready; }
    const media::VideoInfo& GetVideoInfo() const override { return m_reader.GetInfo(); }
    media::Time GetDuration() const override { return m_reader.GetDuration(); }

    void Start(bool loop) override;
    std::optional<VideoFrame> Update(media::Time time) override;
    bool IsEnded() const override;

protected:
    enum class Progress { Busy, Idle, Ended };

    QueuedPresenter(std::unique_ptr<media::ByteStream> stream, std::size_t textureCount);

    /// Says whether the derived class could set its decoder up.
    void SetReady(bool hasDecoder);
    void StopDecoding();

    /// Forgets what the decoder holds. Called while no thread runs.
    virtual void OnRewind() {}
    /// One turn of the decode thread; it may fill the surface and queue it.
    virtual Progress DecodeStep(const gfx::TexturePtr& surface) = 0;

    // For DecodeStep.
    MfVideoPlayer::SourceReader& GetReader() { return m_reader; }
    void QueueSurface(media::Time time);
    /// A time of the file as a time of the current lap.
    media::Time ToPlayTime(media::Time time);
    /// After a read that gave nothing: rewinds when the movie goes on with another lap.
    bool BeginNextLap(media::ReadStatus status);

private:
    using TexturePool = BoundedQueue<gfx::TexturePtr>;
    struct ResourceHandler;

    void DecodeThread();

    MfVideoPlayer::SourceReader m_reader;
    std::size_t m_textureCount;
    bool m_ready = false;
    std::shared_ptr<TexturePool> m_texturePool = std::make_shared<TexturePool>();
    gfx::TexturePtr m_pendingTexture;
    std::optional<BoundedQueue<VideoFrame>> m_frameQueue;
    /// Taken from the queue, but not due yet.
    std::optional<VideoFrame> m_pending;

    bool m_loop = false;
    int m_lap = 0;
    bool m_lapHasFrames = false;
    bool m_toldOfLateFrame = false;
    /// While it is clear, what was decoded ahead is still the beginning of the movie, and a start keeps it.
    std::atomic<bool> m_rewindNeeded = true;
    std::atomic<bool> m_running = false;
    zel::Thread m_decodeThread;
};

}  // namespace Video

#pragma once

#include <memory>
#include <optional>

#include "playvideo/codec/async_decoder.h"
#include "playvideo/player/queued_presenter.h"

namespace MfVideoPlayer {

/// Plays any movie that can be decoded. Its frames are pictures, and only those that are shown are converted.
class MfVideoFramePresenter final : public Video::QueuedPresenter {
public:
    explicit MfVideoFramePresenter(std::unique_ptr<media::ByteStream> stream);
    ~MfVideoFramePresenter() override { StopDecoding(); }

private:
    Progress DecodeStep() override;
};

}  // namespace MfVideoPlayer

namespace Video {

/// Plays H.264 through the asynchronous decoder. Its frames are surfaces from a pool of four.
class NvidiaVideoFramePresenter final : public QueuedPresenter {
public:
    explicit NvidiaVideoFramePresenter(std::unique_ptr<media::ByteStream> stream);
    ~NvidiaVideoFramePresenter() override { StopDecoding(); }

private:
    using TexturePool = BoundedQueue<gfx::TexturePtr>;
    struct ResourceHandler;

    void OnRewind() override;
    Progress DecodeStep() override;
    Progress FetchFrame();
    Progress FeedDecoder();

    std::optional<PlayVideo::CAsyncVideoDecoderNvcImpl> m_decoder;
    std::shared_ptr<TexturePool> m_texturePool = std::make_shared<TexturePool>();
    gfx::TexturePtr m_pendingTexture;
    /// Read, but not yet taken by the decoder.
    std::optional<media::Packet> m_pendingSample;
    /// The earliest time read since the last rewind.
    std::optional<media::Time> m_baseTime;
    bool m_allRead = false;
};

}  // namespace Video

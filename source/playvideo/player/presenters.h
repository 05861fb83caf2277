#pragma once

#include <memory>
#include <optional>

#include "playvideo/codec/async_decoder.h"
#include "playvideo/player/queued_presenter.h"

namespace MfVideoPlayer {

/// Plays any movie that can be decoded, ten frames ahead.
class MfVideoFramePresenter final : public Video::QueuedPresenter {
public:
    explicit MfVideoFramePresenter(std::unique_ptr<media::ByteStream> stream);
    ~MfVideoFramePresenter() override { StopDecoding(); }

private:
    Progress DecodeStep(const gfx::TexturePtr& surface) override;
    void Render(const media::Picture& picture, gfx::Texture& surface) const;
};

}  // namespace MfVideoPlayer

namespace Video {

/// Plays H.264 through the asynchronous decoder, four frames ahead.
class NvidiaVideoFramePresenter final : public QueuedPresenter {
public:
    explicit NvidiaVideoFramePresenter(std::unique_ptr<media::ByteStream> stream);
    ~NvidiaVideoFramePresenter() override { StopDecoding(); }

private:
    void OnRewind() override;
    Progress DecodeStep(const gfx::TexturePtr& surface) override;
    Progress FeedDecoder();

    std::optional<PlayVideo::CAsyncVideoDecoderNvcImpl> m_decoder;
    /// Read, but not yet taken by the decoder.
    std::optional<media::Packet> m_pendingSample;
    /// The earliest time read since the last rewind.
    std::optional<media::Time> m_baseTime;
    bool m_allRead = false;
};

}  // namespace Video

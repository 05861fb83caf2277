#include "playvideo/player/presenters.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/render_targets.h"

namespace {

constexpr std::size_t kQueuedPictures = 10;
constexpr std::size_t kTextureCount = 4;

}  // namespace

namespace MfVideoPlayer {

MfVideoFramePresenter::MfVideoFramePresenter(std::unique_ptr<media::ByteStream> stream)
    : QueuedPresenter(std::move(stream), kQueuedPictures) {
    SetReady(GetReader().EnableDecoding());
}

MfVideoFramePresenter::Progress MfVideoFramePresenter::DecodeStep() {
    Video::VideoFrame frame;
    if (const auto status = GetReader().ReadPicture(frame.picture); status != media::ReadStatus::Ok)
        return BeginNextLap(status) ? Progress::Busy : Progress::Ended;
    frame.time = ToPlayTime(frame.picture.time);
    QueueFrame(std::move(frame));
    return Progress::Busy;
}

}  // namespace MfVideoPlayer

namespace Video {

/// Gives a texture back to its pool, if that is still there.
struct NvidiaVideoFramePresenter::ResourceHandler {
    ResourceHandler(std::weak_ptr<TexturePool> home, gfx::TexturePtr lent)
        : pool(std::move(home)), texture(std::move(lent)) {}
    ~ResourceHandler() {
        if (const auto home = pool.lock())
            home->Push(std::move(texture));
    }

    std::weak_ptr<TexturePool> pool;
    gfx::TexturePtr texture;
};

NvidiaVideoFramePresenter::NvidiaVideoFramePresenter(std::unique_ptr<media::ByteStream> stream)
    : QueuedPresenter(std::move(stream), kTextureCount) {
    const media::VideoInfo& info = GetVideoInfo();
    if (info.codec != media::Codec::H264)
        return;
    m_decoder.emplace(PlayVideo::CodecKind::H264, media::Size{info.width, info.height});
    for (std::size_t i = 0; i < kTextureCount; ++i) {
        auto texture =
            PlayVideo::Direct3DUtils::CreateRenderTargetTexture(info.width, info.height, gfx::Format::X8R8G8B8);
        if (!texture)
            return;
        m_texturePool->Push(std::move(texture));
    }
    SetReady(m_decoder->IsValid());
}

void NvidiaVideoFramePresenter::OnRewind() {
    m_decoder->Reset();
    m_pendingSample.reset();
    m_baseTime.reset();
    m_allRead = false;
}

NvidiaVideoFramePresenter::Progress NvidiaVideoFramePresenter::DecodeStep() {
    const Progress fetched = m_decoder->IsValid() ? FetchFrame() : Progress::Ended;
    return fetched != Progress::Ended && FeedDecoder() == Progress::Busy ? Progress::Busy : fetched;
}

NvidiaVideoFramePresenter::Progress NvidiaVideoFramePresenter::FetchFrame() {
    using enum PlayVideo::FetchedFrame::State;
    if (!m_pendingTexture)
        m_pendingTexture = m_texturePool->TryPop().value_or(nullptr);
    if (!m_pendingTexture)
        return Progress::Idle;
    const PlayVideo::FetchedFrame frame = m_decoder->FetchFrame(m_pendingTexture);
    if (frame.state != Delivered)
        return frame.state == Finished ? Progress::Ended : Progress::Idle;
    const auto handler = std::make_shared<ResourceHandler>(m_texturePool, std::exchange(m_pendingTexture, nullptr));
    QueueFrame({.time = frame.time, .surface = gfx::TexturePtr(handler, handler->texture.get()), .picture = {}});
    return Progress::Busy;
}

NvidiaVideoFramePresenter::Progress NvidiaVideoFramePresenter::FeedDecoder() {
    if (m_allRead)
        return Progress::Idle;
    if (!m_pendingSample) {
        media::Packet sample;
        if (const auto status = GetReader().ReadPacket(sample); status != media::ReadStatus::Ok) {
            m_allRead = !BeginNextLap(status);
            if (m_allRead)
                m_decoder->EndOfStream();
            return Progress::Busy;
        }
        m_baseTime = std::min(m_baseTime.value_or(sample.time), sample.time);
        sample.time = ToPlayTime(sample.time - *m_baseTime);
        m_pendingSample = std::move(sample);
    }
    if (!m_decoder->PushSample(*m_pendingSample))
        return Progress::Idle;
    m_pendingSample.reset();
    return Progress::Busy;
}

}  // namespace Video

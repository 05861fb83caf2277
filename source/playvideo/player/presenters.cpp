/*
 * Turns a movie's bytes into timed textures in two ways: one converts decoded pictures itself, the
 * other feeds packets to an asynchronous decoder and fetches its frames. The decode thread calls
 * DecodeStep with a free texture, which the step queues once it is filled or leaves for the next
 * turn. At the end of the file both ask BeginNextLap whether to go round again.
 */
#include "playvideo/player/presenters.h"

#include <algorithm>
#include <utility>

#include "host/gfx/texture.h"
#include "playvideo/codec/color_conversion.h"

namespace {

constexpr std::size_t kQueuedPictures = 10;
constexpr std::size_t kTextureCount = 4;

}  // namespace

namespace MfVideoPlayer {

MfVideoFramePresenter::MfVideoFramePresenter(std::unique_ptr<media::ByteStream> stream)
    : QueuedPresenter(std::move(stream), kQueuedPictures) {
    SetReady(GetReader().EnableDecoding());
}

MfVideoFramePresenter::Progress MfVideoFramePresenter::DecodeStep(const gfx::TexturePtr& surface) {
    media::Picture picture;
    if (const auto status = GetReader().ReadPicture(picture); status != media::ReadStatus::Ok)
        return BeginNextLap(status) ? Progress::Busy : Progress::Ended;
    Render(picture, *surface);
    QueueSurface(ToPlayTime(picture.time));
    return Progress::Busy;
}

void MfVideoFramePresenter::Render(const media::Picture& picture, gfx::Texture& surface) const {
    const auto convert =
        GetVideoInfo().hasBt709Primaries ? Video::ConvertNv12ToBgrxBt709 : Video::ConvertNv12ToBgrxBt601;
    const gfx::TextureLock lock = surface.Lock();
    convert({lock.Bytes().data(), lock.Pitch(), surface.Width(), surface.Height()}, picture);
}

}  // namespace MfVideoPlayer

namespace Video {

NvidiaVideoFramePresenter::NvidiaVideoFramePresenter(std::unique_ptr<media::ByteStream> stream)
    : QueuedPresenter(std::move(stream), kTextureCount) {
    const media::VideoInfo& info = GetVideoInfo();
    // Another codec leaves m_decoder empty and the presenter not ready. Start then does nothing,
    // so neither OnRewind nor DecodeStep runs without a decoder.
    if (info.codec != media::Codec::H264)
        return;
    m_decoder.emplace(PlayVideo::CodecKind::H264, media::Size{info.width, info.height});
    SetReady(m_decoder->IsValid());
}

void NvidiaVideoFramePresenter::OnRewind() {
    m_decoder->Reset();
    m_pendingSample.reset();
    m_baseTime.reset();
    m_allRead = false;
}

NvidiaVideoFramePresenter::Progress NvidiaVideoFramePresenter::DecodeStep(const gfx::TexturePtr& surface) {
    using enum PlayVideo::FetchedFrame::State;
    const PlayVideo::FetchedFrame frame = m_decoder->FetchFrame(surface);
    if (frame.state == Finished || !m_decoder->IsValid())
        return Progress::Ended;
    const Progress fed = FeedDecoder();
    if (frame.state != Delivered)
        return fed;
    // The time needs no ToPlayTime, as the packet was given its play time before it went in.
    QueueSurface(frame.time);
    return Progress::Busy;
}

NvidiaVideoFramePresenter::Progress NvidiaVideoFramePresenter::FeedDecoder() {
    if (m_allRead)
        return Progress::Idle;
    if (!m_pendingSample) {
        media::Packet sample;
        if (const auto status = GetReader().ReadPacket(sample); status != media::ReadStatus::Ok) {
            // Another lap goes on feeding the same decoder without a reset. Otherwise the decoder
            // is told of the end once, and later steps only fetch what it still holds.
            m_allRead = !BeginNextLap(status);
            if (m_allRead)
                m_decoder->EndOfStream();
            return Progress::Busy;
        }
        // With 80 as the earliest time, a packet at 200 becomes 120 before the lap's offset is
        // added. Taking the smaller value keeps the difference from going below 0.
        m_baseTime = std::min(m_baseTime.value_or(sample.time), sample.time);
        sample.time = ToPlayTime(sample.time - *m_baseTime);
        m_pendingSample = std::move(sample);
    }
    // A refused packet stays in m_pendingSample and is offered again on a later turn.
    if (!m_decoder->PushSample(*m_pendingSample))
        return Progress::Idle;
    m_pendingSample.reset();
    return Progress::Busy;
}

}  // namespace Video

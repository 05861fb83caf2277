/*
 * Puts a plain push and fetch interface over the Nvc decoder. A null m_decoder is the one mark of
 * an invalid object: an unknown kind or a failed Open leaves it so, and the other calls check it.
 * The size and the extra data are kept so that Reset can open the decoder again after the end of a
 * stream.
 */
#include "playvideo/codec/async_decoder.h"

#include "host/gfx/texture.h"
#include "playvideo/codec/video_decoder.h"

namespace PlayVideo {
namespace {

using media::Codec;
// Indexed by CodecKind, so the order must follow that enum: Vp8 is 3 and takes the fourth entry.
constexpr Codec kCodecOfKind[] = {Codec::Jpeg, Codec::H264, Codec::Vc1, Codec::Vp8, Codec::Vp9};

}  // namespace

CAsyncVideoDecoderNvcImpl::CAsyncVideoDecoderNvcImpl(CodecKind kind, media::Size size,
                                                     std::span<const std::uint8_t> extraData)
    : m_size(size), m_extraData(extraData.begin(), extraData.end()) {
    if (const auto index = static_cast<std::size_t>(kind); index < std::size(kCodecOfKind)) {
        m_decoder = std::make_unique<Nvc::NvcVideoDecoderImpl>(kCodecOfKind[index]);
        Open();
    }
}

// Defined here because the header only declares the decoder's type, and unique_ptr needs the whole
// type to delete it.
CAsyncVideoDecoderNvcImpl::~CAsyncVideoDecoderNvcImpl() = default;

bool CAsyncVideoDecoderNvcImpl::Open() {
    m_ended = false;
    if (!m_decoder->Open(m_size, m_size, m_extraData))
        m_decoder.reset();
    return IsValid();
}

bool CAsyncVideoDecoderNvcImpl::Reset() {
    if (!m_decoder)
        return false;
    m_decoder->Reset();
    // Before the end of a stream the decoder's own reset is enough; after it, Open runs again and
    // clears m_ended.
    return !m_ended || Open();
}

bool CAsyncVideoDecoderNvcImpl::PushSample(const media::Packet& sample) {
    return m_decoder && m_decoder->Push(sample.bytes, sample.time, sample.duration);
}

void CAsyncVideoDecoderNvcImpl::EndOfStream() {
    m_ended = true;
    if (m_decoder)
        m_decoder->EndOfStream();
}

FetchedFrame CAsyncVideoDecoderNvcImpl::FetchFrame(const gfx::TexturePtr& target) {
    return FetchFrame(target, {});
}

FetchedFrame CAsyncVideoDecoderNvcImpl::FetchFrame(const gfx::TexturePtr& target,
                                                   const std::function<bool(media::Time)>& shown) {
    // One reference into the callback, which then needs no storage of its own.
    struct Fetch {
        FetchedFrame frame;
        const gfx::TexturePtr& target;
        const std::function<bool(media::Time)>& shown;
    } fetch{{}, target, shown};
    const auto deliver = [&fetch](const gfx::Image& surface, media::Time time, std::uint64_t duration) {
        fetch.frame = {FetchedFrame::State::Delivered, time, static_cast<media::Time>(duration)};
        // `shown` is asked only when there is a target to write.
        if (fetch.target && !(fetch.shown && fetch.shown(time)))
            fetch.target->Write({0, 0, surface.width, surface.height}, std::as_bytes(std::span(surface.pixels)));
    };
    // If PopFrame succeeds without calling `deliver`, the state stays NotReady. It stays so
    // without a decoder too, never Finished.
    if (m_decoder && !m_decoder->PopFrame(deliver))
        fetch.frame.state = FetchedFrame::State::Finished;
    return fetch.frame;
}

}  // namespace PlayVideo

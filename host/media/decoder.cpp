/*
 * Decodes compressed packets with FFmpeg into NV12 pictures. Both ways to create a decoder meet in
 * OpenDecoder, which hands an opened codec context to a PictureDecoder. Decode feeds it a packet,
 * takes out whatever frames are ready and converts them through ToPicture, keeping the scaler from
 * one frame to the next. Rescale sends a finished picture through the same conversion by
 * presenting it as a frame.
 */
#include "host/media/decoder.h"

#include "host/gfx/image.h"
#include "host/media/ffmpeg.h"
#include "host/media/movie_file.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace media {
namespace {

constexpr int kPitchAlignment = 64;

/// The same layout without JPEG's range, so that the levels reach the game's own matrices unchanged.
AVPixelFormat WithoutRange(int format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
        default: return static_cast<AVPixelFormat>(format);
    }
}

Picture ToPicture(Scaler& scaler, const AVFrame& frame, const PictureFormat& format) {
    const auto [width, height] = format.size;
    // The luma rows come first, then half as many rows of interleaved chroma at the same pitch,
    // rounded up for an odd height. At 854x480 the pitch is 896, with 430080 bytes of luma and
    // 215040 of chroma.
    Picture picture{.format = format, .pitch = FFALIGN(width, kPitchAlignment), .bytes = {}, .time = frame.pts};
    const std::size_t lumaBytes = static_cast<std::size_t>(picture.pitch) * height;
    picture.bytes.resize(lumaBytes + static_cast<std::size_t>(picture.pitch) * ((height + 1) / 2));
    // sws_getCachedContext either reuses the old context or frees it and makes another, so
    // ownership is released to it and the result taken back. Freeing the old one here as well
    // would free it twice.
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, WithoutRange(frame.format), width,
                                      height, AV_PIX_FMT_NV12, SWS_BILINEAR, nullptr, nullptr, nullptr));
    std::uint8_t* const planes[4] = {picture.bytes.data(), picture.bytes.data() + lumaBytes};
    const int pitches[4] = {picture.pitch, picture.pitch};
    if (scaler)
        sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, pitches);
    return picture;
}

class PictureDecoder final : public Decoder {
public:
    explicit PictureDecoder(Owned<AVCodecContext> context) : m_context(std::move(context)) {}

    // An empty packet means the end of a sequence and brings out the pictures that the codec still
    // holds. Any other packet may give no picture, one or several, because codecs hold frames back
    // to put them in order.
    std::vector<Picture> Decode(const Packet& packet) override {
        const bool isFlush = packet.bytes.empty();
        const Owned<AVPacket> input = isFlush ? nullptr : FromPacket(packet);
        const Owned<AVFrame> frame(av_frame_alloc());
        std::vector<Picture> pictures;
        if (!frame || (!isFlush && !input))
            return pictures;
        // A null packet puts the codec into draining.
        avcodec_send_packet(m_context.get(), input.get());
        while (avcodec_receive_frame(m_context.get(), frame.get()) >= 0) {
            // A frame without a timestamp of its own takes the time of the packet just sent.
            frame->pts = frame->best_effort_timestamp == AV_NOPTS_VALUE ? packet.time : frame->best_effort_timestamp;
            pictures.push_back(ToPicture(m_scaler, *frame, FormatOf(*frame)));
        }
        // After draining, the codec takes no more packets until its buffers are flushed; with this
        // the decoder can go on with another sequence.
        if (isFlush)
            avcodec_flush_buffers(m_context.get());
        return pictures;
    }

private:
    PictureFormat FormatOf(const AVFrame& frame) {
        const AVPixFmtDescriptor& layout = *av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
        // By the time that the last pictures of a sequence come out, the context may describe the next.
        const Size size = {frame.width, frame.height};
        // When the context already has another size than the frame, its coded size belongs to the
        // next sequence and the last known one is kept. Only the very first frame takes it
        // regardless, having nothing better.
        const bool isCurrent = size == Size{m_context->width, m_context->height};
        if (isCurrent || m_codedSize == Size{})
            m_codedSize = {m_context->coded_width, m_context->coded_height};
        // The two shifts add up to the chroma layout of the source: 2 for 4:2:0, 1 for 4:2:2 and 0
        // for 4:4:4. The picture's own bytes are NV12 in each case.
        return {size, m_codedSize, layout.comp[0].depth, layout.log2_chroma_w + layout.log2_chroma_h};
    }

    Owned<AVCodecContext> m_context;
    Scaler m_scaler;
    Size m_codedSize;
};

std::unique_ptr<Decoder> OpenDecoder(AVCodecID id, const AVCodecParameters* parameters) {
    audio::SilenceFfmpeg();
    const AVCodec* codec = avcodec_find_decoder(id);
    Owned<AVCodecContext> context(codec ? avcodec_alloc_context3(codec) : nullptr);
    // The stream's parameters have to be in the context before it is opened. Without them the
    // codec learns the format from the packets.
    if (!context || (parameters && avcodec_parameters_to_context(context.get(), parameters) < 0))
        return nullptr;
    // Limits width times height, not either side alone; FFmpeg refuses larger pictures.
    context->max_pixels = gfx::kMaxTextureSize * gfx::kMaxTextureSize;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return std::make_unique<PictureDecoder>(std::move(context));
}

}  // namespace

std::unique_ptr<Decoder> Decoder::Create(Codec codec) {
    return OpenDecoder(ToCodecId(codec), nullptr);
}

std::unique_ptr<Decoder> Decoder::Create(const Demuxer& demuxer) {
    return OpenDecoder(demuxer.GetParameters().codec_id, &demuxer.GetParameters());
}

Picture Rescale(const Picture& picture, Size size) {
    // The frame borrows the picture's memory and owns nothing, so there is nothing to free. The
    // const_cast only fits FFmpeg's types, as the scaler just reads its source.
    AVFrame frame{};
    frame.format = AV_PIX_FMT_NV12;
    frame.width = picture.format.size.width;
    frame.height = picture.format.size.height;
    frame.pts = picture.time;
    frame.data[0] = const_cast<std::uint8_t*>(picture.Luma());
    frame.data[1] = const_cast<std::uint8_t*>(picture.Chroma());
    frame.linesize[0] = frame.linesize[1] = picture.pitch;
    // Only the size changes; the depth, chroma layout and coded size still describe the original
    // source.
    PictureFormat format = picture.format;
    format.size = size;
    Scaler scaler;
    return ToPicture(scaler, frame, format);
}

}  // namespace media

/*
 * Compresses 32-bit pictures to JPEG or H.264 with FFmpeg. Create fills in the codec context,
 * opens it and then builds a scaler for the same size and pixel format; options must be in place
 * before the opening, which reads them. Encode converts a picture, numbers it and hands it to
 * Send, and Finish sends the end of the stream the same way. Send collects whatever packets are
 * ready, so a picture's packet may come out of a later call.
 */
#include "host/media/encoder.h"

#include "host/gfx/image.h"
#include "host/media/ffmpeg.h"
#include "host/zel/thread.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace media {
namespace {

constexpr int kJpegQuantizer = 4;
// 1.0 in 16.16 fixed point, as swscale takes contrast and saturation.
constexpr int kFixedPointOne = 1 << 16;

class PictureEncoder final : public Encoder {
public:
    PictureEncoder(Owned<AVCodecContext> context, Scaler scaler)
        : m_context(std::move(context)), m_scaler(std::move(scaler)) {}

    std::vector<Packet> Encode(const gfx::Image& picture, bool forceKeyFrame) override {
        const Owned<AVFrame> frame(av_frame_alloc());
        // A refused picture returns before the count goes up, so it leaves no gap in the time
        // stamps.
        if (!frame || picture.width != m_context->width || picture.height != m_context->height)
            return {};
        frame->format = m_context->pix_fmt;
        frame->width = picture.width;
        frame->height = picture.height;
        // Needs the format and size set above. The buffer is new for every picture because the
        // encoder may keep a reference to earlier ones.
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return {};
        // Packed RGB fills one plane; the other three pointers stay null.
        const std::uint8_t* const planes[4] = {reinterpret_cast<const std::uint8_t*>(picture.pixels.data())};
        const int pitches[4] = {picture.width * static_cast<int>(sizeof(gfx::Color))};
        sws_scale(m_scaler.get(), planes, pitches, 0, picture.height, frame->data, frame->linesize);
        // One tick of the time base per picture: at 30/1, number 60 stands at 2 s, which ToPacket
        // turns into 20,000,000 units.
        frame->pts = m_frameCount++;
        // With AV_CODEC_FLAG_QSCALE the quality is taken from the frame, not from the context.
        frame->quality = m_context->global_quality;
        frame->pict_type = forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        return Send(frame.get());
    }

    // A null frame starts the draining, after which the encoder accepts no more pictures.
    std::vector<Packet> Finish() override { return Send(nullptr); }

private:
    std::vector<Packet> Send(const AVFrame* frame) {
        avcodec_send_frame(m_context.get(), frame);
        std::vector<Packet> packets;
        const Owned<AVPacket> packet(av_packet_alloc());
        // Ends when the encoder wants more input or is drained. Receiving releases the packet's
        // former content, and ToPacket copies the bytes, so one packet serves the whole loop.
        while (packet && avcodec_receive_packet(m_context.get(), packet.get()) >= 0)
            packets.push_back(ToPacket(*packet, m_context->time_base));
        return packets;
    }

    Owned<AVCodecContext> m_context;
    Scaler m_scaler;
    std::int64_t m_frameCount = 0;
};

void SetUpJpeg(AVCodecContext& context) {
    context.pix_fmt = AV_PIX_FMT_YUVJ420P;
    context.flags |= AV_CODEC_FLAG_QSCALE;
    context.global_quality = kJpegQuantizer * FF_QP2LAMBDA;
    av_opt_set(context.priv_data, "huffman", "default", 0);
}

void SetUpH264(AVCodecContext& context, const EncoderSettings& settings) {
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    // These three only label the stream. The conversion set up in Create must use the same matrix,
    // or players show wrong colours.
    context.color_primaries = settings.bt601 ? AVCOL_PRI_SMPTE170M : AVCOL_PRI_BT709;
    context.color_trc = settings.bt601 ? AVCOL_TRC_SMPTE170M : AVCOL_TRC_BT709;
    context.colorspace = settings.bt601 ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
    context.max_b_frames = settings.bFrames;
    context.bit_rate = settings.averageBitRate;
    context.rc_max_rate = settings.maximumBitRate;
    // Room for one second at the maximum rate. The field is an int, so larger rates are held at
    // 2,147,483,647.
    context.rc_buffer_size = av_clipl_int32(settings.maximumBitRate);
    av_opt_set(context.priv_data, "preset", "superfast", 0);
    av_opt_set(context.priv_data, "forced-idr", "1", 0);
    // No key frames at intervals or scene changes, and a fixed pattern of B pictures instead of an
    // adaptive one.
    av_opt_set(context.priv_data, "x264-params", "keyint=infinite:scenecut=0:b-adapt=0", 0);
    if (settings.averageBitRate == 0)
        av_opt_set(context.priv_data, "crf", "18", 0);
}

}  // namespace

std::unique_ptr<Encoder> Encoder::Create(const EncoderSettings& settings) {
    audio::SilenceFfmpeg();
    const bool isJpeg = settings.codec == Codec::Jpeg;
    const AVCodec* codec = avcodec_find_encoder_by_name(isJpeg ? "mjpeg" : "libx264");
    Owned<AVCodecContext> context(codec ? avcodec_alloc_context3(codec) : nullptr);
    const auto [width, height] = settings.size;
    // The rate is checked as well, since it is inverted into the time base below; a zero would
    // leave no usable one.
    if (!context || std::min({width, height, settings.rateNumerator, settings.rateDenominator}) <= 0)
        return nullptr;
    context->width = width;
    context->height = height;
    context->framerate = {settings.rateNumerator, settings.rateDenominator};
    context->time_base = av_inv_q(context->framerate);
    context->thread_count = settings.threads;
    if (isJpeg)
        SetUpJpeg(*context);
    else
        SetUpH264(*context, settings);
    {
        // The encoder starts its threads as it opens.
        const zel::AllProcessors forTheEncoder;
        if (avcodec_open2(context.get(), codec, nullptr) < 0)
            return nullptr;
    }

    // Source and target have the same size, so this changes only the pixel layout and halves the
    // chroma.
    Scaler scaler(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, context->pix_fmt, SWS_POINT, nullptr,
                                 nullptr, nullptr));
    if (!scaler)
        return nullptr;
    // JPEG keeps swscale's default matrix, BT.601, which is also the one of JFIF files.
    if (!isJpeg) {
        const int* matrix = sws_getCoefficients(settings.bt601 ? SWS_CS_ITU601 : SWS_CS_ITU709);
        // From full-range RGB (1) to limited-range YUV (0), with brightness, contrast and
        // saturation left neutral.
        sws_setColorspaceDetails(scaler.get(), matrix, 1, matrix, 0, 0, kFixedPointOne, kFixedPointOne);
    }
    return std::make_unique<PictureEncoder>(std::move(context), std::move(scaler));
}

}  // namespace media

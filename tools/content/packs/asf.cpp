/*
 * Encodes 16-bit samples into ASF streams in memory, through FFmpeg. AsfWriter opens an encoder
 * and a muxer when constructed; one call of Write then feeds it the samples block by block, drains
 * the encoder, ends the stream and returns its bytes. EncodeExactAsf stores plain PCM.
 * EncodeCompressedAsf uses Windows Media audio and first shifts the samples by a delay that
 * MeasureCodecDelay finds with a trial run.
 */
#include "tools/content/packs/asf.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

#include "host/audio/decoder.h"
#include "host/audio/ffmpeg.h"

namespace content {
namespace {

using audio::Owned;

constexpr float kFullScale = 32767;
constexpr int kBitsPerSecondAndChannel = 160000;
constexpr int kExactFramesPerPacket = 4096;
/// More than the codec can lose or add at either end of a stream.
constexpr int kCodecMarginFrames = 8192;

void Check(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("FFmpeg could not write an ASF stream");
}

// Good for one stream only: after Write the encoder is drained and the trailer is written, so
// neither takes more samples.
class AsfWriter {
public:
    AsfWriter(AVCodecID id, int channels) : m_channels(channels) {
        audio::SilenceFfmpeg();
        const AVCodec* codec = avcodec_find_encoder(id);
        m_codec.reset(avcodec_alloc_context3(codec));
        // The frame and packet come from their member initialisers, which run before this body. A
        // codec that this FFmpeg lacks stops here too, before its sample formats are read.
        Check(codec && m_codec && m_frame && m_packet);
        av_channel_layout_default(&m_codec->ch_layout, channels);
        m_codec->sample_fmt = codec->sample_fmts[0];
        m_codec->sample_rate = kSampleRate;
        // One tick is one frame, so Write can use a position in frames as the pts.
        m_codec->time_base = {1, kSampleRate};
        m_codec->bit_rate = kBitsPerSecondAndChannel * channels;
        m_codec->flags |= AV_CODEC_FLAG_BITEXACT;
        Check(avcodec_open2(m_codec.get(), codec, nullptr) >= 0);

        AVFormatContext* format = nullptr;
        Check(avformat_alloc_output_context2(&format, nullptr, "asf", nullptr) >= 0);
        // Owned from here on, so a Check that fails below still frees it.
        m_format.reset(format);
        format->flags |= AVFMT_FLAG_BITEXACT;
        m_stream = avformat_new_stream(format, nullptr);
        Check(m_stream && avcodec_parameters_from_context(m_stream->codecpar, m_codec.get()) >= 0 &&
              avio_open_dyn_buf(&format->pb) >= 0 && avformat_write_header(format, nullptr) >= 0);
    }

    std::string Write(std::span<const std::int16_t> samples) {
        // PCM encoders report a frame size of 0, as they take any length. The block counts
        // samples, not frames: 4096 stereo frames make 8192.
        const size_t block = (m_codec->frame_size > 0 ? m_codec->frame_size : kExactFramesPerPacket) * m_channels;
        for (size_t at = 0; at < samples.size(); at += block) {
            FillFrame(samples.subspan(at, std::min(block, samples.size() - at)));
            m_frame->pts = static_cast<std::int64_t>(at) / m_channels;
            Encode(m_frame.get());
        }
        Encode(nullptr);
        Check(av_write_trailer(m_format.get()) >= 0);
        std::uint8_t* bytes = nullptr;
        // The buffer still belongs to the I/O context, so its bytes are copied out and
        // OutputDeleter frees it later.
        const int size = avio_get_dyn_buf(m_format->pb, &bytes);
        return {bytes, bytes + size};
    }

private:
    // avformat_free_context leaves the dynamic buffer alone, so that is closed first and its
    // memory freed. There is none yet if the constructor failed before opening it.
    struct OutputDeleter {
        void operator()(AVFormatContext* format) const {
            std::uint8_t* bytes = nullptr;
            if (format->pb)
                avio_close_dyn_buf(format->pb, &bytes);
            av_free(bytes);
            avformat_free_context(format);
        }
    };

    void FillFrame(std::span<const std::int16_t> samples) {
        // Lets go of the last block's buffer and resets the fields, so it must come first. Format,
        // length and layout must be set before av_frame_get_buffer, which works out the buffer's
        // size from them.
        av_frame_unref(m_frame.get());
        m_frame->format = m_codec->sample_fmt;
        m_frame->nb_samples = static_cast<int>(samples.size()) / m_channels;
        av_channel_layout_default(&m_frame->ch_layout, m_channels);
        Check(av_frame_get_buffer(m_frame.get(), 0) >= 0);
        // This format is interleaved like the input, so one copy does. Otherwise the samples are
        // split into one plane of floats per channel.
        if (m_codec->sample_fmt == AV_SAMPLE_FMT_S16) {
            std::memcpy(m_frame->data[0], samples.data(), samples.size_bytes());
            return;
        }
        for (int channel = 0; channel < m_channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(m_frame->data[channel]);
            for (int i = 0; i < m_frame->nb_samples; ++i)
                plane[i] = samples[i * m_channels + channel] / kFullScale;
        }
    }

    /// A null frame drains the encoder.
    void Encode(const AVFrame* frame) {
        Check(avcodec_send_frame(m_codec.get(), frame) >= 0);
        int result = 0;
        while ((result = avcodec_receive_packet(m_codec.get(), m_packet.get())) >= 0) {
            // Writing the header may have given the stream a time base other than the encoder's.
            av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
            Check(av_write_frame(m_format.get(), m_packet.get()) >= 0);
            av_packet_unref(m_packet.get());
        }
        // A frame may yield no packet or several. EAGAIN means that the encoder wants more input,
        // and EOF that it is drained; any other end of the loop is an error.
        Check(result == AVERROR(EAGAIN) || result == AVERROR_EOF);
    }

    int m_channels;
    Owned<AVCodecContext> m_codec;
    Owned<AVFrame> m_frame{av_frame_alloc()};
    Owned<AVPacket> m_packet{av_packet_alloc()};
    std::unique_ptr<AVFormatContext, OutputDeleter> m_format;
    AVStream* m_stream = nullptr;
};

/// How many frames late a sound comes out of the encoder and the game's decoder; negative when early.
/// It differs between versions of FFmpeg, so a click is sent through both.
int MeasureCodecDelay() {
    // The click stands one margin in, at 8192 of 24576 samples, so it can move either way and
    // still be found.
    std::vector<std::int16_t> click(3 * kCodecMarginFrames);
    click[kCodecMarginFrames] = static_cast<std::int16_t>(kFullScale / 2);
    const std::string stream = AsfWriter(AV_CODEC_ID_WMAV2, 1).Write(click);
    const auto decoded = audio::DecodeAsf(std::as_bytes(std::span(stream)));
    Check(decoded && !decoded->samples.empty());
    // The loudest sample marks the click: at 10240 the delay is 2048, at 8000 it is -192.
    return static_cast<int>(std::ranges::max_element(decoded->samples) - decoded->samples.begin()) - kCodecMarginFrames;
}

}  // namespace

Pcm ToPcm(const Audio& audio, int channels) {
    Pcm pcm{channels, {}};
    pcm.samples.reserve(audio.size() * channels);
    const auto add = [&](float sample) {
        // Clamping first keeps the cast within 16 bits. The range is symmetric: 1.0 gives 32767
        // and -1.0 gives -32767.
        pcm.samples.push_back(static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * kFullScale));
    };
    for (const Frame& frame : audio) {
        add(channels == 1 ? frame.Mid() : frame.left);
        if (channels == 2)
            add(frame.right);
    }
    return pcm;
}

std::string EncodeExactAsf(const Pcm& pcm) {
    return AsfWriter(AV_CODEC_ID_PCM_S16LE, pcm.channels).Write(pcm.samples);
}

std::string EncodeCompressedAsf(const Pcm& pcm) {
    static const int delay = MeasureCodecDelay();
    // A late codec has its delay cut from the front. With a delay of 2048 in stereo, 4096 samples
    // go, so input frame 2048 is encoded first and comes out at frame 2048. The min stops a
    // shorter sound from being read past its end. An early codec gets silence in front instead.
    const auto dropped = std::min<std::ptrdiff_t>(std::max(delay, 0) * pcm.channels, std::ssize(pcm.samples));
    std::vector<std::int16_t> samples(std::max(-delay, 0) * pcm.channels);
    samples.insert(samples.end(), pcm.samples.begin() + dropped, pcm.samples.end());
    // Silence behind the sound keeps its last samples clear of what the codec may lose at the end.
    samples.resize(samples.size() + kCodecMarginFrames * pcm.channels);
    return AsfWriter(AV_CODEC_ID_WMAV2, pcm.channels).Write(samples);
}

}  // namespace content

/*
 * Takes compressed pictures out of a container that is read through a ByteStream, with FFmpeg's
 * demuxer running over two callbacks. Opening goes container, stream, filter, and each step needs
 * what the one before has set up. Read then pulls packets from the container, passes those of the
 * chosen stream through a bitstream filter and converts what comes out, with times counted from
 * the stream's start. Seek moves the same container and empties the filter, so that Read goes on
 * from the new place.
 */
#include <cstdio>

#include "host/gfx/image.h"
#include "host/media/ffmpeg.h"
#include "host/media/movie_file.h"

namespace media {
namespace {

// Play lists and their like, which would open further files, stay out.
constexpr const char* kContainers = "mov,asf,avi,matroska";

int ReadBytes(void* stream, std::uint8_t* buffer, int size) {
    const auto count = static_cast<ByteStream*>(stream)->Read(std::as_writable_bytes(std::span(buffer, size)));
    // FFmpeg expects a plain 0 never to stand for the end, so the stream's 0 becomes AVERROR_EOF
    // and its negative results become an I/O error.
    return count > 0 ? static_cast<int>(count) : count == 0 ? AVERROR_EOF : AVERROR(EIO);
}

std::int64_t SeekBytes(void* opaque, std::int64_t offset, int origin) {
    ByteStream& stream = *static_cast<ByteStream*>(opaque);
    // A question for the size, which must not move the position.
    if (origin == AVSEEK_SIZE)
        return stream.GetSize();
    // AVSEEK_FORCE is a mere hint and is masked off. ByteStream knows positions from the start
    // alone, so other origins are refused.
    return (origin & ~AVSEEK_FORCE) == SEEK_SET ? stream.Seek(offset) : AVERROR(EINVAL);
}

class FileDemuxer final : public Demuxer {
public:
    explicit FileDemuxer(std::unique_ptr<ByteStream> bytes) : m_bytes(std::move(bytes)) {}

    bool Open() { return OpenContainer() && ChooseStream() && OpenFilter(); }

    const VideoInfo& GetInfo() const override { return m_info; }
    // The filter's output parameters, since it may rewrite the codec's extra data. They are valid
    // once OpenFilter has succeeded.
    const AVCodecParameters& GetParameters() const override { return *m_filter->par_out; }

    Time GetDuration() const override {
        // An unknown duration is a negative marker, which this test also turns away. The
        // container's own figure is the fallback, in microseconds: 2,000,000 becomes 20,000,000
        // units.
        if (m_stream->duration > 0)
            return av_rescale_q(m_stream->duration, m_stream->time_base, kTimeBase);
        return m_format->duration > 0 ? av_rescale_q(m_format->duration, {1, AV_TIME_BASE}, kTimeBase) : 0;
    }

    ReadStatus Read(Packet& packet) override {
        const Owned<AVPacket> read(av_packet_alloc());
        // The filter is asked first; a negative result mostly means that it wants input, so the
        // loop feeds it from the container and asks again.
        while (read && av_bsf_receive_packet(m_filter.get(), read.get()) < 0) {
            if (const int result = av_read_frame(m_format.get(), read.get()); result < 0)
                return result == AVERROR_EOF && !IsCutShort() ? ReadStatus::End : ReadStatus::Failed;
            // An empty packet would tell the filter that the stream has ended, and it would take
            // nothing more.
            if (read->stream_index == m_stream->index && read->size > 0)
                av_bsf_send_packet(m_filter.get(), read.get());
            // A packet that the filter took is blank by now; one of another stream still holds its
            // data and must be let go before the next read.
            av_packet_unref(read.get());
        }
        if (!read || (read->flags & AV_PKT_FLAG_CORRUPT))
            return ReadStatus::Failed;
        packet = ToPacket(*read, m_stream->time_base, Origin());
        return ReadStatus::Ok;
    }

    bool Seek(Time time) override {
        // Drops what the filter still holds from the old position, which would otherwise come out
        // as the first packet after the seek.
        av_bsf_flush(m_filter.get());
        // Adds the origin that Read subtracts. With a start of 900 in 1/90000 s, a time of
        // 10,000,000 gives 90,000 + 900 = 90,900.
        const std::int64_t stamp = av_sat_add64(Origin(), av_rescale_q(time, kTimeBase, m_stream->time_base));
        return av_seek_frame(m_format.get(), m_stream->index, stamp, AVSEEK_FLAG_BACKWARD) >= 0;
    }

private:
    bool OpenContainer() {
        audio::SilenceFfmpeg();
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
        m_io.reset(avio_alloc_context(buffer, kIoBufferBytes, 0, m_bytes.get(), ReadBytes, nullptr, SeekBytes));
        AVFormatContext* format = m_io ? avformat_alloc_context() : nullptr;
        if (!format)
            return false;
        // Set before opening, so that FFmpeg reads through these callbacks and leaves the I/O
        // context to its owner.
        format->pb = m_io.get();
        // The format context frees this string itself, so it needs a copy from FFmpeg's allocator.
        format->format_whitelist = av_strdup(kContainers);
        // A failed open frees the context, which is why m_format takes it over only afterwards.
        if (avformat_open_input(&format, nullptr, nullptr, nullptr) < 0)
            return false;
        m_format.reset(format);
        return avformat_find_stream_info(format, nullptr) >= 0;
    }

    bool ChooseStream() {
        for (AVStream* stream : std::span(m_format->streams, m_format->nb_streams)) {
            // The first video stream wins. The rest, further video streams included, are marked so
            // that the demuxer can skip them.
            if (!m_stream && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                m_stream = stream;
            else
                stream->discard = AVDISCARD_ALL;
        }
        if (!m_stream)
            return false;
        const AVCodecParameters& parameters = *m_stream->codecpar;
        m_info = {.width = parameters.width,
                  .height = parameters.height,
                  .hasBt709Primaries = parameters.color_primaries == AVCOL_PRI_BT709};
        // A codec without a row in the table stays Other, and opening still goes on.
        for (const auto& [codec, id] : kCodecIds) {
            if (id == parameters.codec_id)
                m_info.codec = codec;
        }
        // One second divided by the rate: 30000/1001 gives 333,667 units. An unknown rate has a
        // numerator of 0 and leaves the duration at 0.
        if (const AVRational rate = av_guess_frame_rate(m_format.get(), m_stream, nullptr); rate.num > 0)
            m_info.frameDuration = av_rescale(kSecond, rate.den, rate.num);
        return std::min(m_info.width, m_info.height) > 0 &&
               std::max(m_info.width, m_info.height) <= gfx::kMaxTextureSize;
    }

    bool OpenFilter() {
        AVBSFContext* filter = nullptr;
        // MP4 and Matroska store H.264 with length prefixes; this filter puts start codes and
        // parameter sets in their place. The null filter passes other codecs through unchanged, so
        // Read needs one path.
        if (av_bsf_alloc(av_bsf_get_by_name(m_info.codec == Codec::H264 ? "h264_mp4toannexb" : "null"), &filter) < 0)
            return false;
        m_filter.reset(filter);
        return avcodec_parameters_copy(filter->par_in, m_stream->codecpar) >= 0 && av_bsf_init(filter) >= 0;
    }

    std::int64_t Origin() const { return m_stream->start_time == AV_NOPTS_VALUE ? 0 : m_stream->start_time; }

    // Compares the end of the last indexed packet with the size: one of 200 bytes at 900 in a file
    // of 1000 is cut short, as 900 > 800. Without an index there is nothing to compare, and the
    // file counts as whole.
    bool IsCutShort() const {
        const AVIndexEntry* last = avformat_index_get_entry(m_stream, avformat_index_get_entries_count(m_stream) - 1);
        return last && last->pos > m_bytes->GetSize() - last->size;
    }

    // Members are destroyed from the last to the first, so the format context goes before the I/O
    // context and the bytes that it reads through.
    std::unique_ptr<ByteStream> m_bytes;
    Owned<AVIOContext> m_io;
    Owned<AVFormatContext> m_format;
    std::unique_ptr<AVBSFContext, VideoDeleter> m_filter;
    AVStream* m_stream = nullptr;
    VideoInfo m_info;
};

}  // namespace

std::unique_ptr<Demuxer> Demuxer::Open(std::unique_ptr<ByteStream> stream) {
    if (!stream)
        return nullptr;
    auto demuxer = std::make_unique<FileDemuxer>(std::move(stream));
    return demuxer->Open() ? std::move(demuxer) : nullptr;
}

}  // namespace media

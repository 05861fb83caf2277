/*
 * Builds an MP4 file in memory from packets that are already compressed. WriteMovie sets up
 * FFmpeg's muxer over a growing byte vector, and WriteTrack writes the header, the packets and the
 * trailer in that order. A failure at any of these steps gives up the whole file.
 */
#include <cstdio>
#include <cstring>

#include "host/media/ffmpeg.h"
#include "host/media/movie_file.h"

namespace media {
namespace {

// Ticks of 1/90000 s: a frame of 333,667 units lasts 3003 of them.
constexpr AVRational kTrackTimeBase = {1, 90000};

struct MemoryFile {
    std::vector<std::byte> bytes;
    std::size_t position = 0;
};

// Overwrites or extends, as the position demands: 10 bytes at 40 in a file of 100 replace bytes 40
// to 49, leave the size at 100 and move the position to 50.
int WriteBytes(void* opaque, std::uint8_t* buffer, int size) {
    MemoryFile& file = *static_cast<MemoryFile*>(opaque);
    file.bytes.resize(std::max(file.bytes.size(), file.position + size));
    std::memcpy(file.bytes.data() + file.position, buffer, size);
    file.position += size;
    return size;
}

// The MP4 muxer goes back to fill in sizes that it learns late, so the output must be seekable.
std::int64_t MoveTo(void* file, std::int64_t offset, int origin) {
    if (origin != SEEK_SET)
        return AVERROR(EINVAL);
    static_cast<MemoryFile*>(file)->position = offset;
    return offset;
}

bool WriteTrack(AVFormatContext& format, const VideoInfo& info, std::span<const Packet> packets) {
    AVStream* stream = avformat_new_stream(&format, nullptr);
    if (!stream)
        return false;
    // Only a wish; writing the header may settle on another base, so the packets below are
    // rescaled to what the stream then holds.
    stream->time_base = kTrackTimeBase;
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = ToCodecId(info.codec);
    stream->codecpar->width = info.width;
    stream->codecpar->height = info.height;
    if (avformat_write_header(&format, nullptr) < 0)
        return false;
    for (const Packet& packet : packets) {
        const Owned<AVPacket> written = FromPacket(packet);
        if (!written)
            return false;
        written->dts = packet.decodeTime;
        // Every packet gets the movie's frame duration, not its own.
        written->duration = info.frameDuration;
        written->flags = packet.isKeyFrame ? AV_PKT_FLAG_KEY : 0;
        av_packet_rescale_ts(written.get(), kTimeBase, stream->time_base);
        // Writes without reordering, so the packets must arrive in decoding order.
        if (av_write_frame(&format, written.get()) < 0)
            return false;
    }
    // Writes the index, without which the file cannot be played, and flushes the I/O buffer, so
    // that the bytes are complete when they are moved out.
    return av_write_trailer(&format) >= 0;
}

}  // namespace

std::vector<std::byte> WriteMovie(const VideoInfo& info, std::span<const Packet> packets) {
    audio::SilenceFfmpeg();
    MemoryFile file;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    // Holds a pointer to the file above, which therefore has to outlive it.
    const Owned<AVIOContext> io(avio_alloc_context(buffer, kIoBufferBytes, 1, &file, nullptr, WriteBytes, MoveTo));
    AVFormatContext* format = nullptr;
    if (!io || avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0)
        return {};
    format->pb = io.get();
    // Keeps the library's version out of the file, so that the same packets give the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    const bool written = WriteTrack(*format, info, packets);
    // Does not free the I/O context, which has its own owner.
    avformat_free_context(format);
    return written ? std::move(file.bytes) : std::vector<std::byte>();
}

}  // namespace media

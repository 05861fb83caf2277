#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "host/media/decoder.h"
#include "host/media/movie_file.h"

std::unique_ptr<media::ByteStream> CreateMemoryByteStream(std::vector<std::byte> bytes);

namespace MfVideoPlayer {

/// A movie's video stream, to be read either as packets or as pictures. One thread at a time may call.
class SourceReader {
public:
    explicit SourceReader(std::unique_ptr<media::ByteStream> stream);

    /// When it is not, everything is empty and reads fail.
    bool IsOpen() const { return m_demuxer != nullptr; }
    const media::VideoInfo& GetInfo() const { return m_info; }
    media::Time GetDuration() const { return m_duration; }

    /// Needed for ReadPicture. False when the stream cannot be decoded.
    bool EnableDecoding();

    /// A failure is logged.
    media::ReadStatus ReadPacket(media::Packet& packet);
    /// In display order. Every picture before an end or a failure comes out first.
    media::ReadStatus ReadPicture(media::Picture& picture);

    /// To the last key frame at or before the time.
    bool Seek(media::Time time);
    bool Rewind() { return Seek(0); }

private:
    std::unique_ptr<media::Demuxer> m_demuxer;
    std::unique_ptr<media::Decoder> m_decoder;
    media::VideoInfo m_info;
    media::Time m_duration = 0;
    std::vector<media::Picture> m_pictures;
    media::ReadStatus m_status = media::ReadStatus::Ok;
};

}  // namespace MfVideoPlayer

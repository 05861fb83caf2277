/*
 * Reads a movie's video from a byte stream, which may lie in memory, and hands it out as packets
 * or decoded pictures. ReadPicture pulls packets through ReadPacket into the decoder until
 * pictures come out, and keeps the surplus for later calls. The status of its last read stays
 * until Seek resets it.
 */
#include "playvideo/player/source_reader.h"

#include <algorithm>

#include "host/zel/log.h"

namespace {

class MemoryByteStream final : public media::ByteStream {
public:
    explicit MemoryByteStream(std::vector<std::byte> bytes) : m_bytes(std::move(bytes)) {}

    std::int64_t Read(std::span<std::byte> buffer) override {
        // Near the end a read is short: at position 8 of 10 bytes, a buffer of 4 gets 2 and the
        // next read gives 0.
        const std::int64_t count = std::min(std::ssize(buffer), GetSize() - m_position);
        if (count <= 0)
            return 0;
        std::copy_n(m_bytes.begin() + m_position, count, buffer.begin());
        m_position += count;
        return count;
    }
    // A negative position is returned as the failure and leaves the place unchanged.
    std::int64_t Seek(std::int64_t position) override { return position < 0 ? position : m_position = position; }
    std::int64_t GetSize() override { return std::ssize(m_bytes); }

private:
    std::vector<std::byte> m_bytes;
    std::int64_t m_position = 0;
};

}  // namespace

std::unique_ptr<media::ByteStream> CreateMemoryByteStream(std::vector<std::byte> bytes) {
    return std::make_unique<MemoryByteStream>(std::move(bytes));
}

namespace MfVideoPlayer {

using media::ReadStatus;

SourceReader::SourceReader(std::unique_ptr<media::ByteStream> stream)
    : m_demuxer(media::Demuxer::Open(std::move(stream))) {
    if (m_demuxer) {
        m_info = m_demuxer->GetInfo();
        m_duration = m_demuxer->GetDuration();
    }
}

bool SourceReader::EnableDecoding() {
    m_decoder = m_demuxer ? media::Decoder::Create(*m_demuxer) : nullptr;
    return m_decoder != nullptr;
}

ReadStatus SourceReader::ReadPacket(media::Packet& packet) {
    const ReadStatus status = m_demuxer ? m_demuxer->Read(packet) : ReadStatus::Failed;
    if (status == ReadStatus::Failed)
        zel_log_warning("video", "The movie is damaged and ends early.");
    return status;
}

ReadStatus SourceReader::ReadPicture(media::Picture& picture) {
    if (!m_decoder)
        return ReadStatus::Failed;
    // A packet may give no picture or several. After an end or a failure no more is read, and the
    // flushed pictures go out before the status does.
    while (m_pictures.empty() && m_status == ReadStatus::Ok) {
        // A read that fails leaves the packet empty, which flushes the decoder.
        media::Packet packet;
        m_status = ReadPacket(packet);
        m_pictures = m_decoder->Decode(packet);
    }
    if (m_pictures.empty())
        return m_status;
    picture = std::move(m_pictures.front());
    m_pictures.erase(m_pictures.begin());
    return ReadStatus::Ok;
}

bool SourceReader::Seek(media::Time time) {
    // The empty packet drains the pictures of the old place, which would otherwise turn up after
    // the seek.
    if (m_decoder)
        m_decoder->Decode({});
    m_pictures.clear();
    m_status = ReadStatus::Ok;
    return m_demuxer && m_demuxer->Seek(time);
}

}  // namespace MfVideoPlayer

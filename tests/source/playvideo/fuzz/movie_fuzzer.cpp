#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "host/media/decoder.h"
#include "host/media/movie_file.h"

namespace {

/// The packets read from the start, and again from the middle.
constexpr int kMostPackets = 24;

class Bytes final : public media::ByteStream {
public:
    explicit Bytes(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::int64_t Read(std::span<std::byte> buffer) override {
        const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_at);
        std::memcpy(buffer.data(), m_bytes.data() + m_at, count);
        m_at += count;
        return static_cast<std::int64_t>(count);
    }
    std::int64_t Seek(std::int64_t position) override {
        if (position < 0 || position > std::ssize(m_bytes))
            return -1;
        m_at = static_cast<std::size_t>(position);
        return position;
    }
    std::int64_t GetSize() override { return std::ssize(m_bytes); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

/// A picture holds the NV12 rows that it says, at its pitch; one of another size than the movie's is brought to it,
/// as the player does.
void CheckPicture(const media::Picture& picture, const media::VideoInfo& info) {
    const media::Size size = picture.format.size;
    if (size.width < 1 || size.height < 1 || picture.pitch < size.width ||
        picture.bytes.size() < std::size_t(picture.pitch) * (size.height + (size.height + 1) / 2))
        std::abort();
    if (size != media::Size{info.width, info.height}) {
        const media::Picture rescaled = media::Rescale(picture, {info.width, info.height});
        if (!rescaled.bytes.empty() && rescaled.format.size != media::Size{info.width, info.height})
            std::abort();
    }
}

void Play(media::Demuxer& demuxer, media::Decoder& decoder) {
    media::Packet packet;
    for (int read = 0; read < kMostPackets && demuxer.Read(packet) == media::ReadStatus::Ok; ++read) {
        for (const media::Picture& picture : decoder.Decode(packet))
            CheckPicture(picture, demuxer.GetInfo());
    }
    for (const media::Picture& picture : decoder.Decode({}))
        CheckPicture(picture, demuxer.GetInfo());
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-movies. An input is a movie file, which is taken apart and decoded
/// from its start, then from its middle.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<media::Demuxer> demuxer =
        media::Demuxer::Open(std::make_unique<Bytes>(std::span(data, size)));
    if (!demuxer)
        return 0;
    const std::unique_ptr<media::Decoder> decoder = media::Decoder::Create(*demuxer);
    if (!decoder)
        return 0;
    Play(*demuxer, *decoder);
    if (demuxer->Seek(demuxer->GetDuration() / 2))
        Play(*demuxer, *decoder);
    return 0;
}

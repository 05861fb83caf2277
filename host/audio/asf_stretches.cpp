/*
 * Indexes a compressed sound by decoding it once, then decodes any stretch of it from the packets
 * around it. Index notes each packet's position, timestamp and frames; Read searches those notes
 * for the packet to start at; ReadFrom decodes from there, with OpenFrom putting the file's
 * headers in front of the packets, and holds the result against the index. Read changes no member,
 * so reads at the same time share only the index, the headers and the opener.
 */
#include "host/audio/asf_stretches.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/audio/little_endian.h"
#include "host/audio/packet_decoding.h"

namespace audio {
namespace {

/// The header object's size follows its 16-byte id; the data object's 50-byte header follows the header object,
/// with its own size at the same place, and the packets follow that.
constexpr std::size_t kObjectSizeOffset = 16;
constexpr std::size_t kDataObjectHeaderBytes = 50;
/// Far more than the few objects of a sound's header.
constexpr std::uint64_t kMostHeaderBytes = 1 << 20;
// Keeps the sum of header and data size within a signed 64-bit offset.
constexpr std::uint64_t kMostDataBytes = std::uint64_t{1} << 40;
/// Packets decoded before a stretch so that the decoder's overlap and bit reservoir are those of the whole file.
constexpr std::size_t kPrerollPackets = 2;

bool ReadExactly(const AsfStretches::Reader& read, std::span<std::byte> destination) {
    while (!destination.empty()) {
        // A reader may give fewer bytes than asked, so it is called until the span is full. An end
        // or a fault on the way leaves the span partly filled.
        const int count = read(destination);
        if (count <= 0)
            return false;
        destination = destination.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

std::uint64_t ReadSize(std::span<const std::byte> bytes, std::size_t offset) {
    return ReadField<std::uint64_t>(bytes, offset);
}

}  // namespace

std::optional<AsfStretches> AsfStretches::Index(Opener open) {
    SilenceFfmpeg();
    // Calling an empty opener would throw, so it becomes an empty reader, which the next check
    // refuses.
    const Reader start = open ? open(0) : Reader();
    std::vector<std::byte> prefix(kObjectSizeOffset + sizeof(std::uint64_t));
    if (!start || !ReadExactly(start, prefix))
        return std::nullopt;
    const std::uint64_t headerBytes = ReadSize(prefix, kObjectSizeOffset);
    // The size counts the 24 bytes already read, so a smaller one is damage. The upper limit is
    // checked before the size is used to allocate.
    if (headerBytes < prefix.size() || headerBytes > kMostHeaderBytes)
        return std::nullopt;
    auto headers = std::make_shared<std::vector<std::byte>>(headerBytes + kDataObjectHeaderBytes);
    std::ranges::copy(prefix, headers->begin());
    if (!ReadExactly(start, std::span(*headers).subspan(prefix.size())))
        return std::nullopt;

    AsfStretches sound;
    sound.m_open = std::move(open);
    sound.m_packetsStart = static_cast<std::int64_t>(headers->size());
    // A stream written as it was sent gives its data object no more than a header, and its packets reach to the end.
    const std::uint64_t dataBytes = ReadSize(*headers, static_cast<std::size_t>(headerBytes) + kObjectSizeOffset);
    // With a header of 5000 bytes and a data size of 100050, packets run from 5050 to 105050.
    sound.m_packetsEnd = dataBytes > kDataObjectHeaderBytes && dataBytes <= kMostDataBytes
                             ? static_cast<std::int64_t>(headerBytes + dataBytes)
                             : std::numeric_limits<std::int64_t>::max();
    sound.m_headers = std::move(headers);

    // A second opening, as the first reader has moved past the headers and only goes forward.
    AsfReader reader(sound.m_open(0));
    const std::unique_ptr<PacketDecoder> decoder = OpenFirstAudioStream(reader);
    const Owned<AVPacket> packet(av_packet_alloc());
    if (!decoder || !packet || sound.m_packetsEnd < sound.m_packetsStart)
        return std::nullopt;
    const int stream = reader.FirstAudioStream()->index;
    sound.m_channels = decoder->Channels();
    sound.m_sampleRate = decoder->SampleRate();
    const auto channels = static_cast<std::size_t>(sound.m_channels);
    int result = 0;
    while ((result = av_read_frame(reader.Format(), packet.get())) >= 0) {
        // Copied before av_packet_unref clears the packet; the frame count follows once the
        // decoder has run.
        const Packet found{packet->pos, packet->pts, sound.m_frames, 0};
        const bool decoded = packet->stream_index != stream || decoder->Decode(packet.get());
        // FindPacket's binary search needs ascending positions. Equal ones are allowed and told
        // apart by pts.
        const bool inOrder = sound.m_packets.empty() || sound.m_packets.back().position <= found.position;
        const bool ours = packet->stream_index == stream;
        av_packet_unref(packet.get());
        if (!decoded || (ours && (!inOrder || found.position < sound.m_packetsStart)))
            return std::nullopt;
        if (!ours)
            continue;
        sound.m_packets.push_back(found);
        sound.m_packets.back().frames = decoder->Samples().size() / channels;
        sound.m_frames += sound.m_packets.back().frames;
        decoder->Samples().clear();
    }
    // Any end but AVERROR_EOF is a read fault. The null packet drains the decoder, and those last
    // frames belong to no packet.
    if (result != AVERROR_EOF || !decoder->Decode(nullptr) || sound.m_packets.empty())
        return std::nullopt;
    sound.m_drainFrames = decoder->Samples().size() / channels;
    sound.m_frames += sound.m_drainFrames;
    return sound;
}

bool AsfStretches::Read(std::size_t first, std::span<std::int16_t> destination) const {
    std::ranges::fill(destination, std::int16_t{0});
    if (first >= m_frames || destination.size() < static_cast<std::size_t>(m_channels))
        return true;
    const auto after = std::ranges::upper_bound(m_packets, first, {}, &Packet::firstFrame);
    // The first packet starts at frame 0, so upper_bound lies past it and the subtraction cannot
    // wrap. Where packets without frames share a start with the next one, this picks the last of
    // them, which holds the frame.
    const auto containing = static_cast<std::size_t>(after - m_packets.begin()) - 1;
    const std::size_t start = containing > kPrerollPackets ? containing - kPrerollPackets : 0;
    // When the near start does not reproduce the index, the sound is decoded from its front, which
    // writes the same range again.
    return ReadFrom(start, first, destination) || (start > 0 && ReadFrom(0, first, destination));
}

bool AsfStretches::ReadFrom(std::size_t start, std::size_t first, std::span<std::int16_t> destination) const {
    const std::int64_t position = m_packets[start].position;
    AsfReader reader(OpenFrom(position));
    const std::unique_ptr<PacketDecoder> decoder = OpenFirstAudioStream(reader);
    const Owned<AVPacket> packet(av_packet_alloc());
    if (!decoder || !packet || decoder->Channels() != m_channels)
        return false;
    const int stream = reader.FirstAudioStream()->index;
    const auto channels = static_cast<std::size_t>(m_channels);
    const std::size_t end = first + destination.size() / channels;
    // Copies what a run of decoded frames from `at` on gives to the destination.
    const auto keep = [&](std::size_t at, std::span<const std::int16_t> samples) {
        // With first 1000 and end 1500, a packet of 400 frames at 800 gives from 1000 and to 1200:
        // its last 200 frames go to the start of the destination.
        const std::size_t from = std::max(at, first);
        const std::size_t to = std::min(at + samples.size() / channels, end);
        if (from < to)
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>((from - at) * channels), (to - from) * channels,
                        destination.begin() + static_cast<std::ptrdiff_t>((from - first) * channels));
    };
    // Where the preroll ends: for start 8, the first frame of packet 10.
    const std::size_t wanted = m_packets[std::min(start + kPrerollPackets, m_packets.size() - 1)].firstFrame;
    bool pastPreroll = false;
    int result = 0;
    while ((result = av_read_frame(reader.Format(), packet.get())) >= 0) {
        const bool ours = packet->stream_index == stream;
        // The demuxer counts from the start of the joined stream, where packets begin at
        // m_packetsStart. With that at 5050 and an opening at 45050, its 7050 is 47050 in the
        // file.
        const std::optional<std::size_t> index =
            ours ? FindPacket(packet->pos - m_packetsStart + position, packet->pts) : std::nullopt;
        const bool decoded = !ours || decoder->Decode(packet.get());
        av_packet_unref(packet.get());
        if (!decoded)
            return false;
        std::vector<std::int16_t>& samples = decoder->Samples();
        // Past the preroll, the index knows every packet of the stream.
        if (!index && ours && pastPreroll)
            return false;
        // A preroll packet without an entry only feeds the decoder, and its samples are dropped
        // below.
        if (index) {
            const Packet& found = m_packets[*index];
            pastPreroll = pastPreroll || found.firstFrame >= wanted;
            // Past the preroll, every packet must give what it gave in the whole decoding.
            if (found.firstFrame >= wanted && samples.size() != found.frames * channels)
                return false;
            // From the file's start the decoder's state is right at once, so packets before wanted
            // are kept too; otherwise the sound's beginning would be missing.
            if (found.firstFrame >= wanted || start == 0)
                keep(found.firstFrame, samples);
            if (found.firstFrame + found.frames >= end)
                return true;
        }
        samples.clear();
    }
    if (result != AVERROR_EOF || !decoder->Decode(nullptr))
        return false;
    // Reached when the stretch runs into the drained frames or past the end; they lie after the
    // last packet's.
    keep(m_frames - m_drainFrames, decoder->Samples());
    return true;
}

std::optional<std::size_t> AsfStretches::FindPacket(std::int64_t position, std::int64_t pts) const {
    const auto [from, to] = std::ranges::equal_range(m_packets, position, {}, &Packet::position);
    const auto found = std::find_if(from, to, [pts](const Packet& p) { return p.pts == pts; });
    return found == to ? std::nullopt : std::optional(static_cast<std::size_t>(found - m_packets.begin()));
}

AsfStretches::Reader AsfStretches::OpenFrom(std::int64_t position) const {
    Reader packets = m_open(static_cast<std::uint64_t>(position));
    if (!packets)
        return {};
    std::span<const std::byte> headers = *m_headers;
    auto left = static_cast<std::uint64_t>(m_packetsEnd - position);
    // owner keeps the header bytes alive for the span, even after the AsfStretches is gone. Each
    // reader has its own span and so starts with the full headers.
    return [headers, packets = std::move(packets), left, owner = m_headers](std::span<std::byte> buffer) mutable {
        if (!headers.empty()) {
            const std::size_t count = std::min(headers.size(), buffer.size());
            std::memcpy(buffer.data(), headers.data(), count);
            headers = headers.subspan(count);
            return static_cast<int>(count);
        }
        // The data object ends before what follows it in the file: an index, or the container's own header.
        const int count = packets(buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left))));
        if (count > 0)
            left -= static_cast<std::uint64_t>(count);
        return count;
    };
}

}  // namespace audio

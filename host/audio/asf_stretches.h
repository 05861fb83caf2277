#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// A compressed sound that stays in its file: a stretch of it is decoded only when it is read, so a long sound of
// which a few stretches are needed costs its index, not its samples.

namespace audio {

/// The first audio stream of an ASF file, decoded stretch by stretch. A stretch is decoded from a few packets
/// before it, so that the decoder's state is what it would be there in a decoding of the whole file: the samples
/// are the same to the bit. Any thread may read it, several at once.
class AsfStretches {
public:
    /// Gives the file's bytes front to back from where it was opened: fills what it can of the buffer and tells how
    /// much, 0 at the end and a negative number on a fault.
    using Reader = std::function<int(std::span<std::byte>)>;
    /// Opens the file at a byte offset; an empty reader when it cannot.
    using Opener = std::function<Reader(std::uint64_t offset)>;

    /// Decodes the whole file once to learn where each packet's samples lie; empty when the file is damaged or
    /// holds no audio.
    static std::optional<AsfStretches> Index(Opener open);

    int SampleRate() const { return m_sampleRate; }
    int Channels() const { return m_channels; }
    std::size_t Frames() const { return m_frames; }

    /// Interleaved 16-bit samples from frame `first` on, as many as fit; silence past the end. False when the file
    /// can no longer be read or decoded.
    bool Read(std::size_t first, std::span<std::int16_t> destination) const;

private:
    /// One packet of the audio stream: where it lies in the file, and the frames that decoding it gives.
    struct Packet {
        std::int64_t position = 0;
        std::int64_t pts = 0;
        std::size_t firstFrame = 0;
        std::size_t frames = 0;
    };

    AsfStretches() = default;
    /// Decodes from packet `start` on, keeping what falls into the destination.
    bool ReadFrom(std::size_t start, std::size_t first, std::span<std::int16_t> destination) const;
    std::optional<std::size_t> FindPacket(std::int64_t position, std::int64_t pts) const;
    /// The file as the demuxer sees it when it starts at `position`: the headers, then the packets from there.
    Reader OpenFrom(std::int64_t position) const;

    Opener m_open;
    std::shared_ptr<const std::vector<std::byte>> m_headers;
    std::int64_t m_packetsStart = 0;
    std::int64_t m_packetsEnd = 0;
    std::vector<Packet> m_packets;
    std::size_t m_frames = 0;
    /// What the decoder still gave once the packets were all in, at the end.
    std::size_t m_drainFrames = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
};

}  // namespace audio

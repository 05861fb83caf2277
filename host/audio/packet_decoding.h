#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "host/audio/decoder.h"
#include "host/audio/ffmpeg.h"

// FFmpeg's decoding of one stream and its reading of ASF, shared by the decoders of this folder.

namespace audio {

/// A channel count and rate that the output can play.
bool IsPlayable(int channels, int sampleRate);

/// Turns the packets of one stream into one sound of 16-bit samples.
class PacketDecoder {
public:
    explicit PacketDecoder(AVCodecID id);

    /// To describe the stream in before Open; null when memory is short.
    AVCodecContext* Context() { return m_context.get(); }
    bool Open();
    /// A null packet drains the decoder.
    bool Decode(const AVPacket* packet);
    /// Room for the frames that the stream says it holds, so that the samples are not moved as they grow.
    void Expect(std::int64_t frames);
    std::optional<DecodedSound> Finish() { return Decode(nullptr) ? std::optional(std::move(m_sound)) : std::nullopt; }

    /// What has been decoded so far, for a caller that takes it packet by packet.
    std::vector<std::int16_t>& Samples() { return m_sound.samples; }
    int Channels() const { return m_sound.channels; }
    int SampleRate() const { return m_sound.sampleRate; }

private:
    bool AppendFrame();

    Owned<AVCodecContext> m_context;
    Owned<AVFrame> m_frame{av_frame_alloc()};
    Owned<SwrContext> m_converter;
    AVSampleFormat m_sampleFormat = AV_SAMPLE_FMT_NONE;
    DecodedSound m_sound;
};

/// Gives the bytes of a stream front to back: fills what it can of the buffer and tells how much, 0 at the end and
/// a negative number on a fault.
using ByteReader = std::function<int(std::span<std::byte>)>;

/// Opens an ASF stream that is read front to back.
class AsfReader {
public:
    explicit AsfReader(ByteReader read);

    AVFormatContext* Format() { return m_format.get(); }
    const AVStream* FirstAudioStream() const;

private:
    static int Read(void* reader, std::uint8_t* buffer, int size);

    ByteReader m_read;
    Owned<AVIOContext> m_io;
    Owned<AVFormatContext> m_format;
};

/// A reader of bytes that lie in memory.
ByteReader ReadMemory(std::span<const std::byte> bytes);

/// A decoder opened for the reader's first audio stream; null when there is none or it cannot be decoded.
std::unique_ptr<PacketDecoder> OpenFirstAudioStream(const AsfReader& reader);

}  // namespace audio

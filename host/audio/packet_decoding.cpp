/*
 * Decodes compressed audio into interleaved 16-bit samples with FFmpeg. AsfReader pulls bytes
 * through a callback and exposes the container's streams; OpenFirstAudioStream describes the first
 * audio stream to a PacketDecoder and opens it. The caller then passes packets to Decode, which
 * appends to one growing sound, and a null packet at the end brings out what the codec still
 * holds.
 */
#include "host/audio/packet_decoding.h"

#include <algorithm>
#include <cstring>

#include "host/audio/wave_format.h"

namespace audio {
namespace {

constexpr std::uint32_t kHighestSampleRate = 384000;
/// Fifty minutes of stereo: a small crafted file must not be able to fill the memory.
constexpr std::size_t kMostSamples = std::size_t{1} << 28;
constexpr int kReadBufferBytes = 32768;

}  // namespace

bool IsPlayable(int channels, int sampleRate) {
    return channels >= 1 && channels <= kMaxChannels && sampleRate >= 1 &&
           static_cast<std::uint32_t>(sampleRate) <= kHighestSampleRate;
}

PacketDecoder::PacketDecoder(AVCodecID id) : m_context(avcodec_alloc_context3(avcodec_find_decoder(id))) {}

// The context must exist and describe the stream by now, as channels and rate are taken from it.
bool PacketDecoder::Open() {
    m_sound.channels = m_context->ch_layout.nb_channels;
    m_sound.sampleRate = m_context->sample_rate;
    if (!m_frame || !IsPlayable(m_sound.channels, m_sound.sampleRate) ||
        avcodec_open2(m_context.get(), nullptr, nullptr) < 0)
        return false;
    // Read only after opening, since the codec may choose its sample format then.
    m_sampleFormat = m_context->sample_fmt;
    // Channels and rate stay the same, so frames in equal frames out, which AppendFrame checks.
    m_converter = MakeConverter({m_sampleFormat, m_sound.channels, m_sound.sampleRate},
                                {AV_SAMPLE_FMT_S16, m_sound.channels, m_sound.sampleRate});
    return m_converter && swr_init(m_converter.get()) >= 0;
}

bool PacketDecoder::Decode(const AVPacket* packet) {
    if (avcodec_send_packet(m_context.get(), packet) < 0)
        return false;
    int result = 0;
    // Takes out every frame that is ready, so the codec can accept the next packet. EAGAIN then
    // means that it wants more input, and EOF that it is drained.
    while ((result = avcodec_receive_frame(m_context.get(), m_frame.get())) >= 0) {
        if (!AppendFrame())
            return false;
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

// Works only after Open, which sets the channels. The count is merely the stream's claim, so the
// reservation is capped.
void PacketDecoder::Expect(std::int64_t frames) {
    if (frames > 0 && m_sound.channels > 0)
        m_sound.samples.reserve(std::min(static_cast<std::size_t>(frames) * m_sound.channels, kMostSamples));
}

bool PacketDecoder::AppendFrame() {
    const int frames = m_frame->nb_samples;
    const std::size_t start = m_sound.samples.size();
    const std::size_t end = start + static_cast<std::size_t>(frames) * m_sound.channels;
    // The converter was set up for one shape, so a stream that changes format or channels midway
    // is refused.
    if (m_frame->format != m_sampleFormat || m_frame->ch_layout.nb_channels != m_sound.channels || end > kMostSamples)
        return false;
    m_sound.samples.resize(end);
    auto* output = reinterpret_cast<std::uint8_t*>(m_sound.samples.data() + start);
    return swr_convert(m_converter.get(), &output, frames, const_cast<const std::uint8_t**>(m_frame->extended_data),
                       frames) == frames;
}

AsfReader::AsfReader(ByteReader read) : m_read(std::move(read)) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    // FFmpeg keeps this pointer for its callback, so the reader must stay at its address while it
    // is used. There is no seek callback.
    m_io.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, this, &AsfReader::Read, nullptr, nullptr));
    if (!m_io) {
        av_free(buffer);
        return;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return;
    format->pb = m_io.get();
    // On failure avformat_open_input frees the context itself, so m_format takes ownership only on
    // success.
    if (avformat_open_input(&format, nullptr, av_find_input_format("asf"), nullptr) >= 0)
        m_format.reset(format);
}

const AVStream* AsfReader::FirstAudioStream() const {
    for (unsigned i = 0; m_format && i < m_format->nb_streams; ++i) {
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return m_format->streams[i];
    }
    return nullptr;
}

int AsfReader::Read(void* reader, std::uint8_t* buffer, int size) {
    const int count = static_cast<AsfReader*>(reader)->m_read(
        std::as_writable_bytes(std::span(buffer, static_cast<std::size_t>(std::max(size, 0)))));
    // FFmpeg wants an error code rather than 0 at the end; a fault of the source also ends the
    // stream this way.
    return count > 0 ? count : AVERROR_EOF;
}

// The reader keeps a view, so the bytes must outlive it. From 100 bytes, reads of 64 give 64, 36
// and then 0.
ByteReader ReadMemory(std::span<const std::byte> bytes) {
    return [unread = bytes](std::span<std::byte> destination) mutable {
        const std::size_t count = std::min(unread.size(), destination.size());
        // An empty span may hold no address at all, which memcpy must not be given even for no bytes.
        if (count > 0)
            std::memcpy(destination.data(), unread.data(), count);
        unread = unread.subspan(count);
        return static_cast<int>(count);
    };
}

std::unique_ptr<PacketDecoder> OpenFirstAudioStream(const AsfReader& reader) {
    const AVStream* stream = reader.FirstAudioStream();
    if (!stream)
        return nullptr;
    auto decoder = std::make_unique<PacketDecoder>(stream->codecpar->codec_id);
    if (!decoder->Context() || avcodec_parameters_to_context(decoder->Context(), stream->codecpar) < 0 ||
        !decoder->Open())
        return nullptr;
    return decoder;
}

}  // namespace audio

#include "host/audio/decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/audio/ffmpeg.h"
#include "host/audio/wave_format.h"

namespace audio {
namespace {

constexpr std::uint32_t kHighestSampleRate = 384000;
/// Fifty minutes of stereo: a small crafted file must not be able to fill the memory.
constexpr std::size_t kMostSamples = std::size_t{1} << 28;
constexpr int kReadBufferBytes = 32768;
constexpr std::size_t kPcmFramesPerPacket = 4096;

constexpr struct {
    WaveTag tag;
    int bits;
    AVCodecID codec;
} kWaveCodecs[] = {
    {WaveTag::Pcm, 8, AV_CODEC_ID_PCM_U8},       {WaveTag::Pcm, 16, AV_CODEC_ID_PCM_S16LE},
    {WaveTag::Pcm, 24, AV_CODEC_ID_PCM_S24LE},   {WaveTag::Pcm, 32, AV_CODEC_ID_PCM_S32LE},
    {WaveTag::Float, 32, AV_CODEC_ID_PCM_F32LE}, {WaveTag::Float, 64, AV_CODEC_ID_PCM_F64LE},
    {WaveTag::ALaw, 8, AV_CODEC_ID_PCM_ALAW},    {WaveTag::MuLaw, 8, AV_CODEC_ID_PCM_MULAW},
    {WaveTag::Adpcm, 4, AV_CODEC_ID_ADPCM_MS},   {WaveTag::ImaAdpcm, 4, AV_CODEC_ID_ADPCM_IMA_WAV},
};

bool IsPlayable(int channels, std::uint32_t sampleRate) {
    return channels >= 1 && channels <= kMaxChannels && sampleRate >= 1 && sampleRate <= kHighestSampleRate;
}

/// Turns the packets of one stream into one sound of 16-bit samples.
class PacketDecoder {
public:
    explicit PacketDecoder(AVCodecID id) : m_context(avcodec_alloc_context3(avcodec_find_decoder(id))) {}

    /// To describe the stream in before Open; null when memory is short.
    AVCodecContext* Context() { return m_context.get(); }

    bool Open() {
        m_sound.channels = m_context->ch_layout.nb_channels;
        m_sound.sampleRate = m_context->sample_rate;
        if (!m_frame || !IsPlayable(m_sound.channels, static_cast<std::uint32_t>(m_sound.sampleRate)) ||
            avcodec_open2(m_context.get(), nullptr, nullptr) < 0)
            return false;
        m_sampleFormat = m_context->sample_fmt;
        m_converter = MakeConverter({m_sampleFormat, m_sound.channels, m_sound.sampleRate},
                                    {AV_SAMPLE_FMT_S16, m_sound.channels, m_sound.sampleRate});
        return m_converter && swr_init(m_converter.get()) >= 0;
    }

    /// A null packet drains the decoder.
    bool Decode(const AVPacket* packet) {
        if (avcodec_send_packet(m_context.get(), packet) < 0)
            return false;
        int result = 0;
        while ((result = avcodec_receive_frame(m_context.get(), m_frame.get())) >= 0) {
            if (!AppendFrame())
                return false;
        }
        return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
    }

    /// Room for the frames that the stream says it holds, so that the samples are not moved as they grow.
    void Expect(std::int64_t frames) {
        if (frames > 0 && m_sound.channels > 0)
            m_sound.samples.reserve(std::min(static_cast<std::size_t>(frames) * m_sound.channels, kMostSamples));
    }

    std::optional<DecodedSound> Finish() { return Decode(nullptr) ? std::optional(std::move(m_sound)) : std::nullopt; }

private:
    bool AppendFrame() {
        const int frames = m_frame->nb_samples;
        const std::size_t start = m_sound.samples.size();
        const std::size_t end = start + static_cast<std::size_t>(frames) * m_sound.channels;
        if (m_frame->format != m_sampleFormat || m_frame->ch_layout.nb_channels != m_sound.channels ||
            end > kMostSamples)
            return false;
        m_sound.samples.resize(end);
        auto* output = reinterpret_cast<std::uint8_t*>(m_sound.samples.data() + start);
        return swr_convert(m_converter.get(), &output, frames, const_cast<const std::uint8_t**>(m_frame->extended_data),
                           frames) == frames;
    }

    Owned<AVCodecContext> m_context;
    Owned<AVFrame> m_frame{av_frame_alloc()};
    Owned<SwrContext> m_converter;
    AVSampleFormat m_sampleFormat = AV_SAMPLE_FMT_NONE;
    DecodedSound m_sound;
};

/// Opens an ASF file that lies in memory. The file is only ever read front to back.
class AsfReader {
public:
    explicit AsfReader(std::span<const std::byte> file) : m_unread(file) {
        auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
        m_io.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, this, &AsfReader::Read, nullptr, nullptr));
        if (!m_io) {
            av_free(buffer);
            return;
        }
        AVFormatContext* format = avformat_alloc_context();
        if (!format)
            return;
        format->pb = m_io.get();
        if (avformat_open_input(&format, nullptr, av_find_input_format("asf"), nullptr) >= 0)
            m_format.reset(format);
    }

    AVFormatContext* Format() { return m_format.get(); }

    const AVStream* FirstAudioStream() const {
        for (unsigned i = 0; m_format && i < m_format->nb_streams; ++i) {
            if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                return m_format->streams[i];
        }
        return nullptr;
    }

private:
    static int Read(void* reader, std::uint8_t* buffer, int size) {
        std::span<const std::byte>& unread = static_cast<AsfReader*>(reader)->m_unread;
        const std::size_t count = std::min(unread.size(), static_cast<std::size_t>(size));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, unread.data(), count);
        unread = unread.subspan(count);
        return static_cast<int>(count);
    }

    std::span<const std::byte> m_unread;
    Owned<AVIOContext> m_io;
    Owned<AVFormatContext> m_format;
};

AVCodecID FindWaveCodec(const WaveFormat& format) {
    for (const auto& row : kWaveCodecs) {
        if (row.tag == format.Encoding() && row.bits == format.bitsPerSample)
            return row.codec;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

std::optional<DecodedSound> DecodeWaveData(std::span<const std::byte> formatChunk, std::span<const std::byte> data) {
    SilenceFfmpeg();
    const std::optional<WaveFormat> format = ReadWaveFormat(formatChunk);
    const AVCodecID codec = format ? FindWaveCodec(*format) : AV_CODEC_ID_NONE;
    if (codec == AV_CODEC_ID_NONE || format->blockAlign == 0 || !IsPlayable(format->channels, format->sampleRate))
        return std::nullopt;
    const bool inBlocks = codec == AV_CODEC_ID_ADPCM_MS || codec == AV_CODEC_ID_ADPCM_IMA_WAV;
    if (!inBlocks && format->blockAlign != format->channels * format->bitsPerSample / 8)
        return std::nullopt;

    PacketDecoder decoder(codec);
    const Owned<AVPacket> packet(av_packet_alloc());
    AVCodecContext* context = decoder.Context();
    if (!context || !packet)
        return std::nullopt;
    av_channel_layout_default(&context->ch_layout, format->channels);
    context->sample_rate = static_cast<int>(format->sampleRate);
    context->block_align = format->blockAlign;
    context->bits_per_coded_sample = format->bitsPerSample;
    if (!decoder.Open())
        return std::nullopt;

    if (!inBlocks)
        data = data.first(data.size() - data.size() % format->blockAlign);
    decoder.Expect(static_cast<std::int64_t>(data.size() * 8 / format->bitsPerSample / format->channels));
    const std::size_t packetBytes = format->blockAlign * (inBlocks ? 1 : kPcmFramesPerPacket);
    for (std::size_t offset = 0; offset < data.size(); offset += packetBytes) {
        const std::size_t size = std::min(packetBytes, data.size() - offset);
        av_packet_unref(packet.get());
        if (av_new_packet(packet.get(), static_cast<int>(size)) < 0)
            return std::nullopt;
        std::memcpy(packet->data, &data[offset], size);
        // The last block may be too short to hold a single frame, which is no damage.
        if (!decoder.Decode(packet.get()) && !(inBlocks && size < packetBytes))
            return std::nullopt;
    }
    return decoder.Finish();
}

std::optional<DecodedSound> DecodeAsf(std::span<const std::byte> file) {
    SilenceFfmpeg();
    AsfReader reader(file);
    const AVStream* stream = reader.FirstAudioStream();
    if (!stream)
        return std::nullopt;
    PacketDecoder decoder(stream->codecpar->codec_id);
    const Owned<AVPacket> packet(av_packet_alloc());
    if (!decoder.Context() || !packet || avcodec_parameters_to_context(decoder.Context(), stream->codecpar) < 0 ||
        !decoder.Open())
        return std::nullopt;
    if (stream->duration != AV_NOPTS_VALUE)
        decoder.Expect(av_rescale_q(stream->duration, stream->time_base, {1, decoder.Context()->sample_rate}));

    int result = 0;
    while ((result = av_read_frame(reader.Format(), packet.get())) >= 0) {
        const bool decoded = packet->stream_index != stream->index || decoder.Decode(packet.get());
        av_packet_unref(packet.get());
        if (!decoded)
            return std::nullopt;
    }
    return result == AVERROR_EOF ? decoder.Finish() : std::nullopt;
}

}  // namespace audio

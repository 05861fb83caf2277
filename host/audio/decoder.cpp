/*
 * Turns whole sounds in memory into interleaved 16-bit samples with FFmpeg's decoders. Wave data
 * comes without a container, so DecodeWaveData picks the codec from the format chunk, fills in the
 * decoder's context and cuts the packets itself; DecodeAsf takes stream and packets from a reader.
 * Both tell a PacketDecoder how many frames to expect, feed it packet by packet and collect the
 * sound with Finish. A failure on the way drops the whole sound rather than giving a part of it.
 */
#include "host/audio/decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "host/audio/packet_decoding.h"
#include "host/audio/wave_format.h"
#include "host/zel/log.h"

namespace audio {
namespace {

constexpr std::size_t kPcmFramesPerPacket = 4096;
/// A compressed stream shorter than its header says by this part of a second is cut: its encoder's delay is some
/// 46 ms at most.
constexpr int kCutSoundFraction = 10;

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

// Tag and width must both match a row: 16-bit PCM is found, 16-bit float is not. A match also
// means that bitsPerSample is not 0, and DecodeWaveData divides by it.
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
    if (codec == AV_CODEC_ID_NONE || format->blockAlign == 0 ||
        !IsPlayable(format->channels, static_cast<int>(format->sampleRate)))
        return std::nullopt;
    const bool inBlocks = codec == AV_CODEC_ID_ADPCM_MS || codec == AV_CODEC_ID_ADPCM_IMA_WAV;
    // Uncompressed samples must be packed without padding: 16-bit stereo needs a blockAlign of 2 *
    // 16 / 8 = 4. An ADPCM block holds many frames, so this does not apply to it.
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
    // The context must be filled in before this, as the codec reads its channels and block size
    // when it opens.
    if (!decoder.Open())
        return std::nullopt;

    // A frame cut off at the end is dropped: 10 bytes of 16-bit stereo become 8.
    if (!inBlocks)
        data = data.first(data.size() - data.size() % format->blockAlign);
    // Those 8 bytes give 8 * 8 / 16 / 2 = 2 frames. For ADPCM the figure is rough, as the block
    // headers are counted as samples.
    decoder.Expect(static_cast<std::int64_t>(data.size() * 8 / format->bitsPerSample / format->channels));
    // ADPCM goes one block to a packet, as each block starts with its own decoder state. PCM may
    // be split at any frame: 16-bit stereo goes in packets of 4096 * 4 = 16384 bytes.
    const std::size_t packetBytes = format->blockAlign * (inBlocks ? 1 : kPcmFramesPerPacket);
    for (std::size_t offset = 0; offset < data.size(); offset += packetBytes) {
        const std::size_t size = std::min(packetBytes, data.size() - offset);
        // av_new_packet does not free what the packet held, so the last round's buffer is released
        // first.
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

bool DecodesToItself(std::span<const std::byte> formatChunk, std::size_t dataSize) {
    constexpr int kBits = 16;
    const std::optional<WaveFormat> format = ReadWaveFormat(formatChunk);
    // The comparison with the plain format comes before the remainder, so blockAlign is known not
    // to be 0 there. Data of 10 bytes in 16-bit stereo fails, as DecodeWaveData would drop the
    // last 2.
    return format && IsPlayable(format->channels, static_cast<int>(format->sampleRate)) &&
           *format == MakePlainFormat(WaveTag::Pcm, static_cast<int>(format->sampleRate), kBits, format->channels) &&
           dataSize != 0 && dataSize % format->blockAlign == 0;
}

std::optional<DecodedSound> DecodeAsf(std::span<const std::byte> file) {
    SilenceFfmpeg();
    AsfReader reader(ReadMemory(file));
    const std::unique_ptr<PacketDecoder> decoder = OpenFirstAudioStream(reader);
    const Owned<AVPacket> packet(av_packet_alloc());
    if (!decoder || !packet)
        return std::nullopt;
    const AVStream* stream = reader.FirstAudioStream();
    // An unknown duration becomes 0, which the check for a cut sound below can never find too
    // long. A known one is turned into frames: 5000 ticks of 1/1000 s at 44100 Hz are 220500.
    const std::int64_t expected = stream->duration == AV_NOPTS_VALUE
                                      ? 0
                                      : av_rescale_q(stream->duration, stream->time_base, {1, decoder->SampleRate()});
    decoder->Expect(expected);

    int result = 0;
    while ((result = av_read_frame(reader.Format(), packet.get())) >= 0) {
        // Packets of other streams are passed over as if decoded. The result is kept so that the
        // packet is released before a failure returns.
        const bool decoded = packet->stream_index != stream->index || decoder->Decode(packet.get());
        av_packet_unref(packet.get());
        if (!decoded)
            return std::nullopt;
    }
    // The loop ends on any negative result, but only the end of the file is a proper end; a read
    // error gives no sound.
    std::optional<DecodedSound> sound = result == AVERROR_EOF ? decoder->Finish() : std::nullopt;
    // The reader ends quietly where the packets end: a stream cut short, which its header says is longer, would play
    // as a shorter sound. The header's length and the decoded frames differ only by the encoder's delay otherwise.
    const std::int64_t frames =
        sound && sound->channels > 0 ? static_cast<std::int64_t>(sound->samples.size()) / sound->channels : 0;
    // At 44100 Hz the allowance is 4410 frames: of 220500 expected, 216090 decoded frames pass and
    // 216089 do not.
    if (sound && frames + decoder->SampleRate() / kCutSoundFraction < expected) {
        zel_log_warning("audio", "A compressed sound is cut short: %lld of the %lld frames that its header gives.",
                        static_cast<long long>(frames), static_cast<long long>(expected));
        return std::nullopt;
    }
    return sound;
}

}  // namespace audio

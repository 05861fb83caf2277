/*
 * Checks that wave data and ASF files decode to the expected 16-bit samples, and that broken input
 * is refused. The wave tests build small format chunks and blocks by hand and compare exact
 * samples. The ASF tests encode generated sound in memory through FFmpeg, so they need no sound
 * files. The stretch test takes the decoding of the whole file as its reference and reads the same
 * bytes through an opener that notes the offsets asked for.
 */
#include "host/audio/decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "host/audio/asf_stretches.h"
#include "host/audio/ffmpeg.h"
#include "host/audio/wave_format.h"

namespace {

using audio::WaveTag;

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::byte>(value));
    return bytes;
}

std::vector<std::byte> Stored(const audio::WaveFormat& format) {
    std::vector<std::byte> chunk(audio::kPlainFormatSize + format.extraSize);
    audio::WriteWaveFormat(format, chunk);
    return chunk;
}

audio::WaveFormat Mono(WaveTag tag, int bits, int blockAlign) {
    audio::WaveFormat format = audio::MakePlainFormat(tag, 22050, bits, 1);
    // Replaces the block size that MakePlainFormat set, so that a case can give a codec's block or
    // an impossible size such as 0.
    format.blockAlign = static_cast<std::uint16_t>(blockAlign);
    return format;
}

/// A compressed ASF file of `frames` frames that `sample(channel, frame)` gives, as the content's tracks are made.
std::vector<std::byte> EncodeAsf(int channels, int frames, int bitRate, const std::function<float(int, int)>& sample) {
    const audio::Owned<AVCodecContext> encoder(avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_WMAV2)));
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = 44100;
    encoder->bit_rate = bitRate;
    av_channel_layout_default(&encoder->ch_layout, channels);
    EXPECT_EQ(avcodec_open2(encoder.get(), nullptr, nullptr), 0);

    AVFormatContext* file = nullptr;
    avformat_alloc_output_context2(&file, nullptr, "asf", nullptr);
    // The parameters are copied only after avcodec_open2, because opening the encoder fills in the
    // frame size and the extra data that a decoder needs from the file.
    avcodec_parameters_from_context(avformat_new_stream(file, nullptr)->codecpar, encoder.get());
    avio_open_dyn_buf(&file->pb);
    // Output that cannot seek keeps the muxer from going back to patch the header after the data
    // is written.
    file->pb->seekable = 0;
    EXPECT_GE(avformat_write_header(file, nullptr), 0);

    const audio::Owned<AVFrame> frame(av_frame_alloc());
    const audio::Owned<AVPacket> packet(av_packet_alloc());
    frame->format = encoder->sample_fmt;
    frame->nb_samples = encoder->frame_size;
    av_channel_layout_default(&frame->ch_layout, channels);
    av_frame_get_buffer(frame.get(), 0);
    // pts counts samples and grows by whole codec frames, so the last frame may run past `frames`
    // and ask `sample` for positions beyond it. With 2048 samples a frame, 44100 become 22 frames,
    // or 45056 samples.
    for (frame->pts = 0; frame->pts < frames; frame->pts += frame->nb_samples) {
        // The encoder may still hold a reference to the last buffer; writing into it without this
        // call could change sound already handed over.
        av_frame_make_writable(frame.get());
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frame->nb_samples; ++i)
                reinterpret_cast<float*>(frame->data[c])[i] = sample(c, static_cast<int>(frame->pts) + i);
        avcodec_send_frame(encoder.get(), frame.get());
        while (avcodec_receive_packet(encoder.get(), packet.get()) == 0) {
            // Packets come timed in samples, but the muxer wants the stream's own time base: in
            // milliseconds, sample 44100 becomes 1000.
            av_packet_rescale_ts(packet.get(), {1, 44100}, file->streams[0]->time_base);
            av_interleaved_write_frame(file, packet.get());
        }
    }
    av_write_trailer(file);
    std::uint8_t* data = nullptr;
    // Closing hands the buffer over to the caller, so it is copied into the result and then freed
    // with av_free.
    const int size = avio_close_dyn_buf(file->pb, &data);
    const auto bytes = std::as_bytes(std::span(data, size));
    std::vector<std::byte> result(bytes.begin(), bytes.end());
    av_free(data);
    avformat_free_context(file);
    return result;
}

/// One second of a 440 Hz tone.
std::vector<std::byte> EncodeTone() {
    return EncodeAsf(1, 44100, 128000,
                     [](int, int i) { return 0.5 * std::sin(2 * std::numbers::pi * 440 * i / 44100); });
}

TEST(Decoder, TurnsEveryWaveEncodingInto16Bits) {
    // 8-bit samples are unsigned around 0x80, so 0xC0 gives (192 - 128) * 256 = 16384. The odd
    // last byte of the 16-bit case is dropped, 24 bits keep their upper 16, and the float
    // 0x3F000000 is 0.5. The IMA block gives 9 samples: the start sample and 8 codes from 4 bytes.
    const struct {
        audio::WaveFormat format;
        std::vector<std::byte> data;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {Mono(WaveTag::Pcm, 8, 1), Bytes({0x80, 0xC0, 0x00}), {0, 16384, -32768}},
        {Mono(WaveTag::Pcm, 16, 2), Bytes({0x34, 0x12, 0xFF}), {0x1234}},
        {audio::MakeExtensibleFormat(WaveTag::Pcm, 22050, 24, 24, 0x4), Bytes({0x00, 0x34, 0x12}), {0x1234}},
        {Mono(WaveTag::Float, 32, 4), Bytes({0, 0, 0, 0x3F}), {16384}},
        // Two start samples, then steps of +1 and -1 times 16 under the predictor "as before".
        {Mono(WaveTag::Adpcm, 4, 8), Bytes({0, 16, 0, 100, 0, 50, 0, 0x1F}), {50, 100, 116, 100}},
        // A start sample of 1000 at the smallest step, 7, where the code 0 changes nothing.
        {Mono(WaveTag::ImaAdpcm, 4, 8), Bytes({0xE8, 0x03, 0, 0, 0, 0, 0, 0}), std::vector<std::int16_t>(9, 1000)},
    };
    for (const auto& c : cases) {
        const auto sound = audio::DecodeWaveData(Stored(c.format), c.data);
        ASSERT_TRUE(sound) << static_cast<int>(c.format.tag);
        EXPECT_EQ(sound->samples, c.expected);
        EXPECT_EQ(sound->sampleRate, 22050);
    }
}

TEST(Decoder, TrustsAFormatChunkNoFurtherThanItsEnd) {
    const std::vector<std::byte> data = Bytes({1, 0});
    std::vector<std::byte> chunk = Stored(Mono(WaveTag::Pcm, 16, 2));
    // Byte 16 begins the count of extra bytes. It now claims 200 where the chunk holds none, so
    // the count has to be read as 0.
    chunk[16] = std::byte{200};
    EXPECT_EQ(audio::ReadWaveFormat(chunk)->extraSize, 0);
    // 16 bytes still hold all fields up to the bits per sample, without the extra count; 15 cut
    // into the last of them.
    EXPECT_TRUE(audio::DecodeWaveData(std::span(chunk).first(16), data));
    EXPECT_FALSE(audio::DecodeWaveData(std::span(chunk).first(15), data));
    EXPECT_FALSE(audio::DecodeWaveData(Stored(Mono(WaveTag{0x55}, 16, 2)), data));
    EXPECT_FALSE(audio::DecodeWaveData(Stored(Mono(WaveTag::Pcm, 16, 0)), data));
}

TEST(Decoder, ReadsCompressedAsf) {
    std::vector<std::byte> file = EncodeTone();
    // As in an ".s3v" file, something else follows the stream.
    file.resize(file.size() + 32, std::byte{0x53});
    const auto sound = audio::DecodeAsf(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    // The codec works in whole frames, so the length may differ a little from the 44100 samples
    // put in.
    EXPECT_NEAR(sound->samples.size(), 44100, 4096);
    int crossings = 0;
    // Counts upward zero crossings over the middle half second, away from both ends: 440 Hz for
    // 22050 frames gives 220.
    for (int i = 11025; i < 33075; ++i)
        crossings += sound->samples[i] < 0 && sound->samples[i + 1] >= 0;
    EXPECT_NEAR(crossings, 220, 1);

    EXPECT_FALSE(audio::DecodeAsf(std::span(file).first(100)));
    EXPECT_FALSE(audio::DecodeAsf({}));
}

}  // namespace

namespace {

/// Notes each offset at which the file is opened.
audio::AsfStretches::Opener OpenInMemory(const std::vector<std::byte>& file,
                                         std::vector<std::uint64_t>* opened = nullptr) {
    // The opener keeps a reference to the file and the pointer to the list, so both must outlive
    // whatever holds it.
    return [&file, opened](std::uint64_t offset) -> audio::AsfStretches::Reader {
        if (opened)
            opened->push_back(offset);
        if (offset > file.size())
            return {};
        // Each reader carries its own `rest`, so readers opened at different offsets don't disturb
        // one another. At the end of the file it returns 0.
        return [rest = std::span(file).subspan(static_cast<std::size_t>(offset))](std::span<std::byte> buffer) mutable {
            const std::size_t count = std::min(rest.size(), buffer.size());
            std::copy_n(rest.begin(), count, buffer.begin());
            rest = rest.subspan(count);
            return static_cast<int>(count);
        };
    };
}

TEST(AsfStretches, DecodesEveryStretchAsTheWholeFileDoes) {
    // Chords, a noise and clicks, so that the codec changes its block sizes as it does in music.
    constexpr int kFrames = 6 * 44100;
    const std::vector<std::byte> file = EncodeAsf(2, kFrames, 320000, [](int channel, int i) {
        const double t = static_cast<double>(i) / 44100;
        const double chord = 0.2 * std::sin(2 * std::numbers::pi * (220 + 110 * channel) * t) +
                             0.15 * std::sin(2 * std::numbers::pi * 277.2 * t * (1 + t / 10));
        // The product wraps at 32 bits and its upper 24 are scaled to -0.5 to 0.5: noise that is
        // the same on each run. It is quiet in one second and loud in the next.
        const double noise = static_cast<double>((static_cast<std::uint32_t>(i) * 2654435761u) >> 8) / (1 << 24) - 0.5;
        const bool click = i % 13230 < 64;
        return static_cast<float>(chord + noise * (i % 88200 < 44100 ? 0.05 : 0.3) + (click ? 0.6 : 0.0));
    });
    const auto whole = audio::DecodeAsf(file);
    std::vector<std::uint64_t> opened;
    const auto sound = audio::AsfStretches::Index(OpenInMemory(file, &opened));
    ASSERT_TRUE(whole && sound);
    ASSERT_EQ(sound->Frames() * 2, whole->samples.size());
    EXPECT_EQ(sound->Channels(), 2);
    EXPECT_EQ(sound->SampleRate(), 44100);

    // What the whole decoding holds from `first` on, with zeros past its end, since a read there
    // has to give silence.
    const auto expected = [&](std::size_t first, std::size_t frames) {
        std::vector<std::int16_t> samples(frames * 2);
        for (std::size_t i = 0; i < samples.size() && first * 2 + i < whole->samples.size(); ++i)
            samples[i] = whole->samples[first * 2 + i];
        return samples;
    };
    // The step of 7919 is a prime, so the starts fall at varying places within the codec's blocks,
    // and the last ones lie past the end.
    for (std::size_t first = 0; first < sound->Frames() + 5000; first += 7919) {
        for (const std::size_t frames : {std::size_t{1}, std::size_t{3000}, std::size_t{50000}}) {
            // Filled with 1 so that samples which Read leaves untouched show up as wrong where
            // silence is due.
            std::vector<std::int16_t> read(frames * 2, 1);
            ASSERT_TRUE(sound->Read(first, read));
            ASSERT_EQ(read, expected(first, frames)) << first << " " << frames;
        }
    }
    // A stretch is decoded from near where it lies, not from the start.
    for (const std::size_t first : {std::size_t{44100}, sound->Frames() - 10}) {
        opened.clear();
        std::vector<std::int16_t> read(200);
        ASSERT_TRUE(sound->Read(first, read));
        EXPECT_EQ(read, expected(first, 100));
        ASSERT_EQ(opened.size(), 1u);
        // The file may be opened at most about 20000 frames' worth of bytes early: for frame 44100
        // of some 264600, beyond roughly 9 % of the file.
        EXPECT_GT(opened.front(), file.size() * (first - 20000) / sound->Frames()) << first;
    }
    std::vector<std::int16_t> all(whole->samples.size());
    ASSERT_TRUE(sound->Read(0, all));
    EXPECT_EQ(all, whole->samples);
}

TEST(AsfStretches, RefusesAFileThatIsNotWhole) {
    const std::vector<std::byte> file = EncodeTone();
    const std::vector<std::byte> cut(file.begin(), file.begin() + 100);
    const std::vector<std::byte> none;
    EXPECT_FALSE(audio::AsfStretches::Index(OpenInMemory(cut)));
    EXPECT_FALSE(audio::AsfStretches::Index(OpenInMemory(none)));
    EXPECT_FALSE(audio::AsfStretches::Index({}));
}

}  // namespace

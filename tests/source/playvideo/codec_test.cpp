/*
 * Checks colour conversion, the video decoder and the H.264 encoder on small made pictures.
 * Decoder and encoder follow the same pattern: input is refused while their queue is full, output
 * is fetched through a callback, and after the end is announced the caller goes on fetching until
 * nothing is left. Frames carry their number in their colour or tags, which lets the tests prove
 * order and completeness. Encoded output is decoded again, so a stream has to be readable and not
 * just present.
 */
#include <gtest/gtest.h>

#include <random>

#include "host/display/window.h"
#include "host/zel/thread.h"
#include "playvideo/codec/color_conversion.h"
#include "playvideo/codec/h264_encoder.h"
#include "playvideo/codec/video_decoder.h"
#include "tests/support/drawing.h"
#include "tests/support/made_movie.h"

using media::Codec;
using namespace Video;

namespace {

constexpr media::Size kMovieSize = {64, 48};

// Clamps before it packs, since the conversion formulas go below 0 and above 255 and would spill
// into the neighbouring channel.
gfx::Color Rgb(int red, int green, int blue) {
    return gfx::kBlack | std::clamp(red, 0, 255) << 16 | std::clamp(green, 0, 255) << 8 | std::clamp(blue, 0, 255);
}

TEST(ColorConversion, FollowsItsFormulasAndLeavesAnOddEdgeAlone) {
    media::Picture picture{.format = {.size = {37, 5}, .codedSize = {}}, .pitch = 64, .bytes = {}};
    // Five rows of luma and three of chroma, one for each started pair of rows, at 64 bytes a row.
    picture.bytes.resize(64 * 8);
    // The default seed gives the same bytes in each run, so a failure can be repeated.
    std::ranges::generate(picture.bytes, std::mt19937());
    // The brightest video luma, 235, with neutral chroma of 128 gives a first pixel that should be
    // white.
    picture.bytes[0] = 235;
    picture.bytes[64 * 5] = picture.bytes[64 * 5 + 1] = 128;
    gfx::Image bt601(40, 6), bt709(40, 6), fine(40, 6);
    const auto rows = [](gfx::Image& image) {
        return PixelRows{reinterpret_cast<std::uint8_t*>(image.pixels.data()), 160, 40, 6};
    };
    // Returns the rows converted: 4 of the 5, as rows are taken in pairs.
    EXPECT_EQ(ConvertNv12ToBgrxBt601(rows(bt601), picture), 4);
    ConvertNv12ToBgrxBt709(rows(bt709), picture);
    ConvertNv12ToBgra(rows(fine), picture, ColorMatrix::Bt709);

    // The whole-number formula falls just short of white: 37 * 219 = 8103, and 8103 >> 5 is 253.
    // The fine one reaches 255 with 1.164384 * 219.
    EXPECT_EQ(bt709.At(0, 0), Rgb(253, 253, 253));
    EXPECT_EQ(fine.At(0, 0), gfx::kWhite);
    // Column 36 and row 4 have no partner and stay as they were. Joining both pixels with OR tests
    // them together.
    EXPECT_EQ(fine.At(36, 0) | fine.At(0, 4), gfx::kTransparent);
    for (int i = 0; i < 36 * 4; ++i) {
        const int x = i % 36, row = i / 36;
        // Four pixels share one pair of chroma bytes: x = 5 in row 3 reads chroma row 1 at byte 4.
        const std::uint8_t* pair = picture.Chroma() + row / 2 * 64 + x / 2 * 2;
        const int l = picture.Luma()[row * 64 + x] - 16, y = 37 * l, u = pair[0] - 128, v = pair[1] - 128;
        // The factors are in 32nds, hence the shift by 5; 37 / 32 is about 1.156.
        ASSERT_EQ(bt601.At(x, row), Rgb((y + 51 * v) >> 5, (y - 13 * u - 26 * v) >> 5, (y + 64 * u) >> 5));
        ASSERT_EQ(bt709.At(x, row), Rgb((y + 57 * v) >> 5, (y - 7 * u - 17 * v) >> 5, (y + 67 * u) >> 5));
        const double f = 1.164384 * l;
        ASSERT_TRUE(test::IsNearColor(fine.At(x, row),
                                      Rgb(f + 1.833671 * v, f - 0.218117 * u - 0.545076 * v, f + 2.160630 * u)));
    }
}

TEST(DecoderCore, TakesTheSameCodedSizeAgainAndRefusesALargerOrDeeperOne) {
    Nvc::NvcCuvDecoder core(Codec::H264, {}, {1920, 1080});
    // The return value is the number of surfaces to decode with, 1 when the decoder stays as it
    // is, and 0 to refuse. The second call changes the picture size alone; the coded size is the
    // same, so nothing is rebuilt.
    EXPECT_EQ(core.OnSequenceChange({{1920, 1080}, {1920, 1088}}), 20);
    EXPECT_EQ(core.OnSequenceChange({{1920, 1088}, {1920, 1088}}), 1);
    EXPECT_EQ(core.OnSequenceChange({{2048, 1080}, {2048, 1088}}), 0);
    // Refused for its depth of 10 bits, although the size is one that was taken before.
    EXPECT_EQ(core.OnSequenceChange({{1920, 1080}, {1920, 1088}, 10}), 0);
    EXPECT_EQ(core.OnSequenceChange({{1280, 720}, {1280, 720}}), 20);
    EXPECT_EQ(Nvc::GetDecodeSurfaceCount(Codec::Hevc, {4096, 4352}), 16);
}

class VideoDecoder : public testing::Test {
protected:
    // Fetches at most one picture. The frame number read from its last pixel is compared with its
    // time and user value.
    void Pop() {
        m_hasMore = m_decoder.PopFrame([&](const gfx::Image& surface, media::Time time, std::uint64_t userValue) {
            m_frames.push_back(test::FrameOf(surface.pixels.back()));
            EXPECT_EQ(time, m_frames.back() * test::kMovieFrame);
            // User values are handed out in the order of the pushes and not tied to their packet:
            // the stream is not in display order, yet the n-th picture shown carries the value n.
            EXPECT_EQ(userValue, static_cast<std::uint64_t>(m_frames.back()));
        });
        zel_thread_sleep(1);
    }

    std::vector<int> DecodeAll(const std::vector<media::Packet>& stream) {
        m_frames.clear();
        // The index moves on only when Push accepts, so a refused packet is offered again after a
        // Pop has made room.
        for (std::size_t i = 0; i < stream.size(); Pop())
            i += m_decoder.Push(stream[i].bytes, stream[i].time, i);
        m_decoder.EndOfStream();
        // After the end of the stream, pictures still held back for reordering come out until
        // PopFrame reports that there are no more.
        while (m_hasMore)
            Pop();
        return m_frames;
    }

    zel::SteppedClock m_clock;
    Nvc::NvcVideoDecoderImpl m_decoder{Codec::H264};
    std::vector<int> m_frames;
    bool m_hasMore = true;
};

TEST_F(VideoDecoder, HoldsThreePacketsAndDeliversEveryPictureInDisplayOrder) {
    const auto stream = test::MakeStream(8);
    // Guards the test itself: a stream already in display order would not show that the decoder
    // reorders.
    ASSERT_FALSE(std::ranges::is_sorted(stream, {}, &media::Packet::time));
    // Resetting a decoder that has not been opened has to be harmless.
    m_decoder.Reset();
    ASSERT_TRUE(m_decoder.Open(kMovieSize, kMovieSize));
    // Nothing is popped here, so the fourth packet finds the queue full.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_decoder.Push(stream[i].bytes, stream[i].time, 99), i < 3);
    zel_thread_sleep(5);
    // Drops the packets taken so far. If one survived, its user value of 99 would fail the check
    // in Pop.
    m_decoder.Reset();
    const std::vector all = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(DecodeAll(stream), all);

    // A second run, of a stream that is larger than the surfaces.
    ASSERT_TRUE(m_decoder.Open(kMovieSize, {32, 16}));
    EXPECT_EQ(DecodeAll(stream), all);
}

// A picture size without area or beyond the largest texture opens no decoder, and makes no surfaces of it; the
// largest of each side opens one.
TEST_F(VideoDecoder, OpensOnlyForAPictureThatATextureCanHold) {
    const media::Size refused[] = {
        {0, 16}, {16, 0}, {-16, 16}, {gfx::kMaxTextureSize + 1, 16}, {16, gfx::kMaxTextureSize + 1}};
    for (const media::Size size : refused)
        EXPECT_FALSE(m_decoder.Open(kMovieSize, size)) << size.width << "x" << size.height;
    // One side at the limit is enough for the check and keeps the surfaces small.
    EXPECT_TRUE(m_decoder.Open(kMovieSize, {gfx::kMaxTextureSize, 1}));
    EXPECT_TRUE(m_decoder.Open(kMovieSize, {1, gfx::kMaxTextureSize}));

    // Nor does a stream of a kind that nothing here decodes; it leaves no thread to close.
    Nvc::NvcVideoDecoderImpl unknown{Codec::Other};
    EXPECT_FALSE(unknown.Open(kMovieSize, kMovieSize));
    EXPECT_TRUE(unknown.Close());
}

// Surfaces made ahead go to the next decoder opened at their size, once; one of another size makes its own.
TEST_F(VideoDecoder, TakesTheSurfacesPreparedForItsSizeOnce) {
    const auto stream = test::MakeStream(4);
    const std::vector all = {0, 1, 2, 3};
    Nvc::PrepareSurfaces(kMovieSize);
    EXPECT_TRUE(Nvc::HasPreparedSurfaces(kMovieSize));
    EXPECT_FALSE(Nvc::HasPreparedSurfaces({32, 16}));
    // The packets are of the movie's size, but the surfaces are matched by the size asked for, so
    // 32 by 16 leaves the prepared ones alone.
    ASSERT_TRUE(m_decoder.Open(kMovieSize, {32, 16}));
    EXPECT_EQ(DecodeAll(stream), all);
    EXPECT_TRUE(Nvc::HasPreparedSurfaces(kMovieSize)) << "left for a decoder of their size";

    m_hasMore = true;
    ASSERT_TRUE(m_decoder.Open(kMovieSize, kMovieSize));
    EXPECT_FALSE(Nvc::HasPreparedSurfaces(kMovieSize));
    EXPECT_EQ(DecodeAll(stream), all);

    Nvc::PrepareSurfaces(kMovieSize);
    Nvc::DropPreparedSurfaces();
    EXPECT_FALSE(Nvc::HasPreparedSurfaces(kMovieSize));
}

using H264Encoder = test::DrawingTest;

TEST_F(H264Encoder, ForcesKeyFramesByCountOrByTimeAndItsOutputDecodes) {
    const zel::SteppedClock clock;
    m_device->ColorFill(m_target, std::nullopt, 0xFF808080);
    Nvc::NvcH264EncoderImpl encoder;
    // The first pair forces key frames by count, at 62 frames and just 6,200,000 units of time;
    // the second by time, at 50 frames of 400,000 units, which is 20,000,000.
    for (const auto& [tagStep, period] : {std::pair{100000, 62}, {400000, 50}}) {
        // The second pass initializes the same encoder again after it has finished, so nothing of
        // the first may be left over.
        ASSERT_TRUE(encoder.Initialize(*m_device, kSize, kSize, 60000, 1000, 500));
        for (int frame = 0; frame < 130; ++frame) {
            ASSERT_TRUE(encoder.EncodeFrame(m_target, {frame * tagStep, frame}));
            zel_thread_sleep(2);
        }
        encoder.RequestStop();
        // Once a stop is requested, new frames are refused while those already taken can still be
        // fetched.
        EXPECT_FALSE(encoder.EncodeFrame(m_target, {}));

        const auto decoder = media::Decoder::Create(Codec::H264);
        std::vector<int> keyFrames;
        int pictures = 0;
        // Finish has to be asked repeatedly: it returns false until the work is done, and the
        // output must be fetched in between.
        while (!encoder.Finish()) {
            encoder.PopOutput([&](std::span<const std::uint8_t> bytes, Nvc::FrameTags tags) {
                // A start code followed by the header byte of an IDR slice, the H.264 picture from
                // which decoding can begin.
                constexpr std::uint8_t kIdrSlice[] = {0, 0, 1, 0x65};
                if (!std::ranges::search(bytes, kIdrSlice).empty())
                    keyFrames.push_back(static_cast<int>(tags.b));
                // Grey 128 becomes luma 16 + 128 * 219 / 255, about 126; 2 is left for coding
                // loss.
                for (const media::Picture& picture : decoder->Decode({.bytes = {bytes.begin(), bytes.end()}}))
                    pictures += std::abs(picture.Luma()[0] - 126) <= 2;
            });
            zel_thread_sleep(1);
        }
        // 130 frames hold three key frames in both cases: 0, 62 and 124, or 0, 50 and 100.
        EXPECT_EQ(keyFrames, (std::vector{0, period, 2 * period}));
        EXPECT_EQ(pictures, 130);
    }

    // With no pause and nothing fetched, three frames fill the encoder and the fourth is refused.
    ASSERT_TRUE(encoder.Initialize(*m_device, kSize, kSize, 60, 1, 500));
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_EQ(encoder.EncodeFrame(m_target, {}), frame < 3);
}

// Finished on a thread that waits for it, the encoder hands out a picture for every frame it took, in order.
TEST_F(H264Encoder, FinishedOnAnotherThreadHandsOutEveryFrameItTook) {
    const zel::SteppedClock clock;
    m_device->ColorFill(m_target, std::nullopt, 0xFF808080);
    // Held by pointer so that the finishing thread can destroy it as well.
    auto encoder = std::make_unique<Nvc::NvcH264EncoderImpl>();
    ASSERT_TRUE(encoder->Initialize(*m_device, kSize, kSize, 60000, 1000, 500));
    std::vector<int> taken;
    for (int frame = 0; frame < 40; ++frame) {
        // Frames come faster than the encoder takes them, so some may be refused; those that were
        // taken are what has to come out.
        if (encoder->EncodeFrame(m_target, {frame, frame}))
            taken.push_back(frame);
        if (frame % 4 == 0)
            zel_thread_sleep(1);
    }
    ASSERT_GT(taken.size(), 3U);

    std::vector<int> packets;
    int pictures = 0;
    zel::Thread finisher("finisher", [&] {
        const auto decoder = media::Decoder::Create(Codec::H264);
        // Calls back on this thread until the last packet is out, so the decoder needs no lock.
        encoder->FinishWaiting([&](std::span<const std::uint8_t> bytes, Nvc::FrameTags tags) {
            packets.push_back(static_cast<int>(tags.b));
            pictures += static_cast<int>(decoder->Decode({.bytes = {bytes.begin(), bytes.end()}}).size());
        });
        encoder.reset();
    });
    // The finisher writes packets and pictures without a lock; they may be read only after the
    // join.
    finisher.Join();
    EXPECT_EQ(packets, taken);
    EXPECT_EQ(pictures, static_cast<int>(taken.size()));
}

// Drained in every frame, as the factory check drains it, the encoder hands out what is ready and comes back at once
// when nothing is, and by the time it is finished every frame that it took has come out.
TEST_F(H264Encoder, DrainedInEveryFrameHandsOutWhatIsReadyAndNoMore) {
    const zel::SteppedClock clock;
    m_device->ColorFill(m_target, std::nullopt, 0xFF808080);
    Nvc::NvcH264EncoderImpl encoder;
    ASSERT_TRUE(encoder.Initialize(*m_device, kSize, kSize, 60000, 1000, 500));
    int packets = 0;
    const auto count = [&packets](std::span<const std::uint8_t>, Nvc::FrameTags) { ++packets; };
    // Nothing has been encoded yet: the call has to return without waiting for output.
    encoder.DrainOutput(count);
    EXPECT_EQ(packets, 0);
    int taken = 0;
    for (int frame = 0; frame < 8; ++frame) {
        taken += encoder.EncodeFrame(m_target, {frame, frame}) ? 1 : 0;
        encoder.DrainOutput(count);
    }
    encoder.RequestStop();
    while (!encoder.Finish()) {
        // The last frames come out after the stop, so the loop must go on draining or the count
        // would fall short of those taken.
        encoder.DrainOutput(count);
        zel_thread_sleep(1);
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(packets, taken);
}

// The screen is read into the picture of the frame before, which changes places with a surface of its size and is
// copied into one of another size, and a frame in which the screen showed what it showed before repeats the
// picture of that one: each frame is encoded as that frame showed it.
TEST_F(H264Encoder, EncodesEachFrameOfAScreenAsItShowed) {
    const zel::SteppedClock clock;
    const auto window = display::Window::Create({display::Screen::Main, "main", kSize, kSize}, nullptr);
    const gfx::SwapChainPtr chain = m_device->CreateSwapChain(*window, kSize, kSize, true);
    constexpr int kFrames = 12;
    // Every third frame shows what the one before showed.
    const auto grey = [](int frame) { return 40 + 15 * (frame % 3 == 2 ? frame - 1 : frame); };
    // The screen's size, and others: one as wide or as tall is no screen-sized picture either.
    for (const auto& [encodedWidth, encodedHeight] :
         {std::pair{kSize, kSize}, {2 * kSize, 2 * kSize}, {kSize, 2 * kSize}, {2 * kSize, kSize}}) {
        Nvc::NvcH264EncoderImpl encoder;
        ASSERT_TRUE(encoder.Initialize(*m_device, encodedWidth, encodedHeight, 60000, 1000, 5000));
        for (int frame = 0; frame < kFrames; ++frame) {
            // A repeated frame is presented without a new fill, so the screen goes on showing the
            // last grey.
            if (frame % 3 != 2)
                m_device->ColorFill(chain->BackBuffer(), std::nullopt, Rgb(grey(frame), grey(frame), grey(frame)));
            chain->Present();
            // A refused frame is tried again until it is taken, since the count below allows no
            // gap.
            while (!encoder.EncodeScreen(display::Screen::Main, {frame, frame}))
                zel_thread_sleep(1);
        }
        encoder.RequestStop();
        const auto decoder = media::Decoder::Create(Codec::H264);
        std::vector<int> lumas;
        while (!encoder.Finish()) {
            encoder.PopOutput([&](std::span<const std::uint8_t> bytes, Nvc::FrameTags) {
                for (const media::Picture& picture : decoder->Decode({.bytes = {bytes.begin(), bytes.end()}}))
                    lumas.push_back(picture.Luma()[0]);
            });
            zel_thread_sleep(1);
        }
        // Repeated frames must be encoded too. Stopping here on a wrong count keeps the loop below
        // from reading past the end.
        ASSERT_EQ(lumas.size(), kFrames) << encodedWidth << "x" << encodedHeight;
        // Grey 55 should give luma 16 + 47 = 63. Neighbouring greys differ by 15, about 13 in
        // luma, so with a tolerance of 4 a picture of the wrong frame fails.
        for (int frame = 0; frame < kFrames; ++frame)
            EXPECT_NEAR(lumas[frame], 16 + grey(frame) * 219 / 255, 4)
                << encodedWidth << "x" << encodedHeight << " " << frame;
    }
}

}  // namespace

/*
 * Builds small WAVE files in memory, damaged or whole, and checks which ones the lip sync reader
 * accepts and what level it reports for each frame. The helpers nest: samples go into chunks, and
 * chunks into a RIFF file that is put in a sandbox. A test then loads the file and advances it by
 * frames until no samples are left.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "live2d/model/lip_sync_wave.h"
#include "platform/wire.h"
#include "tests/support/sandbox.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr std::uint32_t kRate = 44100;
// One frame at this rate: 44100 / 60 = 735 samples.
constexpr int kSamplesPerFrame = 735;
constexpr char kPath[] = "/voice.wav";

// The size written is the one passed in, which may differ from the body's, so that a test can make
// a chunk claim more than it holds. The padding byte follows the claimed size too.
std::string Chunk(std::string_view id, std::string_view body, std::uint32_t size) {
    platform::WireWriter writer;
    writer(size);
    std::string chunk = std::string(id) + writer.Bytes() + std::string(body);
    return size % 2 ? chunk + '\0' : chunk;
}
std::string Chunk(std::string_view id, std::string_view body) {
    return Chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// Only the rate and the depth vary. The block size stays at the two bytes of a 16-bit mono sample,
// even when another depth is given.
std::string Format(std::uint32_t rate = kRate, std::uint16_t bits = 16) {
    std::uint16_t tag = 1, channels = 1, blockAlign = 2;
    std::uint32_t byteRate = rate * 2;
    platform::WireWriter writer;
    writer(tag, channels, rate, byteRate, blockAlign, bits);
    return Chunk("fmt ", writer.Bytes());
}

/// A frame's worth of samples at half of full scale, and then as many silent ones.
std::string HalfLoudFrame() {
    platform::WireWriter writer;
    for (int i = 0; i < 2 * kSamplesPerFrame; ++i) {
        // Alternating signs keep the magnitude constant, so the RMS is exactly 16384 / 32768 =
        // 0.5.
        std::int16_t sample = i < kSamplesPerFrame ? (i % 2 ? 16384 : -16384) : 0;
        writer(sample);
    }
    return writer.Bytes();
}

std::string Wave(const std::string& chunks) {
    platform::WireWriter writer;
    // The RIFF size counts the four bytes of the WAVE tag as well as the chunks.
    auto size = static_cast<std::uint32_t>(4 + chunks.size());
    writer(size);
    return "RIFF" + writer.Bytes() + "WAVE" + chunks;
}

TEST(LipSyncWave, RejectsWhatIsNoPcmWave) {
    const test::Sandbox sandbox;
    const std::string data = Chunk("data", HalfLoudFrame());
    // In order: a file cut short, no format, no samples, a rate of zero, a format chunk of only
    // four bytes, and a wrong file tag.
    for (const std::string& file : {std::string("RIFF"), Wave(data), Wave(Format()), Wave(Format(0) + data),
                                    Wave(Chunk("fmt ", "\1\0\1\0")), "RIFX" + Wave(Format() + data).substr(4)}) {
        sandbox.Put(kPath, file);
        LAppLipSyncWave wave;
        EXPECT_FALSE(wave.Load(kPath));
        EXPECT_FALSE(wave.Update(kFrame));
        EXPECT_EQ(wave.GetLevel(), 0);
    }
    LAppLipSyncWave wave;
    EXPECT_FALSE(wave.Load("/absent.wav"));
}

TEST(LipSyncWave, MeasuresEachFrameAndSkipsPaddedChunks) {
    const test::Sandbox sandbox;
    const std::string data = HalfLoudFrame();
    // An odd chunk before the samples is padded to an even size.
    sandbox.Put(kPath, Wave(Format() + Chunk("LIST", "odd") + Chunk("data", data)));
    LAppLipSyncWave wave;
    ASSERT_TRUE(wave.Load(kPath));
    EXPECT_TRUE(wave.Update(kFrame));
    EXPECT_NEAR(wave.GetLevel(), 0.5f, 0.001f);
    // No new sample: the level stays.
    EXPECT_TRUE(wave.Update(0));
    EXPECT_NEAR(wave.GetLevel(), 0.5f, 0.001f);
    EXPECT_TRUE(wave.Update(kFrame));
    EXPECT_EQ(wave.GetLevel(), 0);
    // The 1470 samples are exactly two frames, so nothing is left for a third.
    EXPECT_FALSE(wave.Update(kFrame));
}

TEST(LipSyncWave, ReadsNoFurtherThanTheFile) {
    const test::Sandbox sandbox;
    // 735 * 2 + 1 = 1471 bytes, one frame and half a sample. The claimed sizes all go beyond that,
    // and the stray byte must not count as a sample.
    const std::string data = HalfLoudFrame().substr(0, kSamplesPerFrame * 2 + 1);
    for (const std::uint32_t claimed : {0xFFFFFFF0u, 0x7FFFFFFFu, static_cast<std::uint32_t>(data.size() * 4)}) {
        // The headers take 12 + 24 + 8 = 44 bytes. Cutting there plus the data also drops the
        // padding byte that the odd claimed size adds.
        sandbox.Put(kPath, Wave(Format() + Chunk("data", data, claimed)).substr(0, 44 + data.size()));
        LAppLipSyncWave wave;
        ASSERT_TRUE(wave.Load(kPath));
        EXPECT_TRUE(wave.Update(kFrame));
        EXPECT_NEAR(wave.GetLevel(), 0.5f, 0.001f);
        EXPECT_FALSE(wave.Update(kFrame));
        EXPECT_FALSE(std::isnan(wave.GetLevel()));
    }
}

TEST(LipSyncWave, RefusesASoundThatWouldGiveMoreSamplesThanAVoiceHasAndKeepsTheSilentOnesBelow) {
    const test::Sandbox sandbox;
    // At one bit each byte counts as eight samples, so this size just fits the limit and one byte
    // more exceeds it.
    const std::size_t mostBytesAtOneBit = LAppLipSyncWave::kMostSamples / 8;
    // At one bit a sample, a damaged depth, every byte would be eight silent samples.
    for (const std::size_t bytes : {mostBytesAtOneBit, mostBytesAtOneBit + 1}) {
        sandbox.Put(kPath, Wave(Format(kRate, 1) + Chunk("data", std::string(bytes, '\x55'))));
        const test::LogCapture log;
        LAppLipSyncWave wave;
        const bool refused = bytes > mostBytesAtOneBit;
        EXPECT_EQ(wave.Load(kPath), !refused) << bytes;
        EXPECT_EQ(wave.Update(kFrame), !refused) << bytes;
        EXPECT_EQ(wave.GetLevel(), 0) << bytes;
        EXPECT_EQ(log.Contains("voice.wav is not used: at 1 bits a sample, its " + std::to_string(bytes) +
                               " bytes would give " + std::to_string(bytes * 8) + " samples, more than the " +
                               std::to_string(LAppLipSyncWave::kMostSamples) + " that a voice may have"),
                  refused)
            << bytes;
    }
    // The same bytes at a depth that decodes are far below the bound.
    sandbox.Put(kPath, Wave(Format() + Chunk("data", std::string(mostBytesAtOneBit + 1, '\x55'))));
    // At 16 bits two bytes make one sample, about a sixteenth of the count at one bit.
    LAppLipSyncWave wave;
    EXPECT_TRUE(wave.Load(kPath));
    EXPECT_TRUE(wave.Update(kFrame));
}

}  // namespace

/*
 * Runs the outputs against described cards and drivers: WASAPI under the rendering thread,
 * DirectSound's ring of blocks, and ASIO's sample formats, driver choice and clock. Simple feeders
 * or constant waves go in, and the bytes, block positions, log lines and elapsed time that come
 * out are checked. A rig must exist before an output is opened, as it supplies the card and its
 * drivers.
 */
#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "sound/banks/overstride_sound.h"
#include "sound/output/asio_out.h"
#include "sound/output/direct_sound_out.h"
#include "sound/output/rendering_thread.h"
#include "sound/output/wasapi_out.h"
#include "sound/wave/wave_buffer.h"
#include "tests/source/sound/library_log.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace QZSoundLib2017;
using namespace std::chrono_literals;
using audio::SampleType;

constexpr WaveFormat kStereo16 = audio::MakeExtensibleFormat(WaveTag::Pcm, 44100, 16, 16, 0x3);

/// Fills the first bytes of each block, after a pause.
class SlowFeeder final : public IAudioFeeder {
public:
    explicit SlowFeeder(zel::Duration pause) : m_pause(pause) {}

    // Fills the whole buffer but reports a single frame of 4 bytes. If the caller passed on more
    // than was reported, the surplus would be heard as a steady level.
    std::size_t Feed(std::span<std::byte> buffer) override {
        zel::SleepFor(m_pause);
        std::ranges::fill(buffer, std::byte{0x40});
        return kStereo16.blockAlign;
    }

private:
    zel::Duration m_pause;
};

std::shared_ptr<CWasapiOut> OpenExclusive() {
    auto output = std::make_shared<CWasapiOut>();
    EXPECT_TRUE(output->Open(audio::ShareMode::Exclusive, kStereo16));
    return output;
}

TEST(RenderingThread, WhatTheFeederLeavesIsSilence) {
    test::SoundRig rig;
    const LibraryLog log;
    const auto thread = CreateAudioRenderingThread(std::make_shared<SlowFeeder>(0ms), OpenExclusive());
    EXPECT_EQ(log.Count("WASAPI: Using FixedDevicePeriod: 5.805000"), 1);
    ASSERT_TRUE(thread->Start());
    rig.Listen(20);
    rig.Listen(100);
    const std::vector<float> heard = rig.Heard(0);
    // The period of 5.805 ms is 256 frames at 44,100 Hz. One frame of each block comes from the
    // feeder, and the other 255 must be exactly zero.
    EXPECT_EQ(std::ranges::count(heard, 0.0f), std::ssize(heard) / 256 * 255);
}

TEST(RenderingThread, StopWaitsOneTimeoutForADeadCardAndGivesUpOnAStuckFeeder) {
    const auto timeToStop = [](audio::SoundCard card, zel::Duration pause, bool stops) {
        const test::SoundRig rig(std::move(card));
        const auto thread = CreateAudioRenderingThread(std::make_shared<SlowFeeder>(pause), OpenExclusive());
        EXPECT_TRUE(thread->Start());
        EXPECT_EQ(thread->Stop(), stops);
        // The clock starts from zero with each rig, so this is the time that Start and Stop took.
        // A stalled card costs one second and the thread still ends; a feeder asleep for a minute
        // makes Stop return false after ten.
        return zel::Now();
    };
    EXPECT_EQ(timeToStop({.stalled = true}, 0ms, true), 1s);
    EXPECT_EQ(timeToStop({}, 60s, false), 10s);
}

TEST(DirectSoundOut, AlwaysWritesTheBlockAfterThePlayingOne) {
    const test::SoundRig rig;
    const LibraryLog log;
    CDirectSoundOut output;
    EXPECT_FALSE(output.OpenDefault());
    EXPECT_EQ(log.Count("DirectSound: Can't set format."), 1);
    ASSERT_TRUE(output.Open(kStereo16));
    // 2205 frames of 4 bytes, or 50 ms at 44,100 Hz.
    constexpr std::ptrdiff_t kBlockBytes = 2205 * 4;
    ASSERT_EQ(output.GetAvailableBytes(), kBlockBytes);

    output.Start();
    // While block 0 plays the first lock gives block 1, so the ring begins one block before it.
    const std::byte* ring = output.LockBuffer(kBlockBytes)->data() - kBlockBytes;
    const auto nextBlock = [&] { return (output.LockBuffer(kBlockBytes)->data() - ring) / kBlockBytes; };
    EXPECT_EQ(nextBlock(), 2);
    zel::SleepFor(120ms);
    // The sleep passes more than two blocks of 50 ms. The lock skips to the block after the one
    // now playing instead of handing out block 3 late.
    EXPECT_EQ(nextBlock(), 4) << "two notifications have merged";
    output.Stop();
    output.Start();
    EXPECT_EQ(nextBlock(), 0);
}

TEST(AsioOut, WritesEverySampleType) {
    // Samples come in as 32 bits, and narrower types keep the top ones: 0x12345678 is 0x12345 as
    // 20 bits in 32. The float types divide by 2^31, so 0x40000000 is 0.5. The last case is an
    // unknown type, for which nothing may be written.
    const struct {
        SampleType type;
        std::int32_t sample;
        std::vector<int> bytes;
    } cases[] = {
        {SampleType::Int16, 0x7FFFFFFF, {0xFF, 0x7F}},
        {SampleType::Int16Big, 0x12345678, {0x12, 0x34}},
        {SampleType::Int24, 0x12345678, {0x56, 0x34, 0x12}},
        {SampleType::Int24Big, -1, {0xFF, 0xFF, 0xFF}},
        {SampleType::Int32, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {SampleType::Int32Big, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
        {SampleType::Float32, 0x40000000, {0, 0, 0, 0x3F}},
        {SampleType::Float32Big, INT32_MIN, {0xBF, 0x80, 0, 0}},
        {SampleType::Float64Big, 0x40000000, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}},
        {SampleType::Int16In32Big, INT32_MIN, {0xFF, 0xFF, 0x80, 0}},
        {SampleType::Int18In32, 0x40000000, {0, 0, 1, 0}},
        {SampleType::Int20In32, 0x12345678, {0x45, 0x23, 0x01, 0}},
        {SampleType::Int24In32, -256, {0xFF, 0xFF, 0xFF, 0xFF}},
        {SampleType{5}, 1, {}},
    };
    for (const auto& c : cases) {
        constexpr int kUntouched = 0xAA;
        std::vector<std::uint8_t> half(16, kUntouched);
        // Takes the second channel of one stereo frame. The first channel is 0, so a mixed-up
        // channel would show, and the filler shows any write past the sample.
        ConvertToAsioSamples(std::as_writable_bytes(std::span(half)), c.type, std::array{0, c.sample}, 2, 1, 1);
        std::vector<std::uint8_t> expected(c.bytes.begin(), c.bytes.end());
        expected.resize(half.size(), kUntouched);
        EXPECT_EQ(half, expected) << static_cast<int>(c.type);
    }
}

TEST(AsioOut, OpensTheFirstDriverOfItsNameThatLoads) {
    const std::string longName(200, 'n');
    std::vector<audio::DriverModel> drivers = {
        {.name = "a", .loads = false}, {.name = "a", .outputChannels = 6, .sampleRate = 192000}, {.name = longName}};
    // This puts the driver named "late" at index 16, behind a row of default ones.
    drivers.resize(17);
    drivers.back().name = "late";
    const test::SoundRig rig({.drivers = drivers});
    const LibraryLog log;
    CAsioOutImpl output;

    EXPECT_FALSE(output.Open("a", 44100, 8));
    EXPECT_FALSE(output.Open("a", 12345, 2));
    ASSERT_TRUE(output.Open("a", 48000, 6));
    EXPECT_EQ(output.GetFormat().channelMask, 0x3Fu);
    // Each of the three attempts starts again from the first driver of that name, which doesn't
    // load, and goes on to the second. That one has six outputs, too few for the first attempt.
    EXPECT_EQ(log.Count("ASIODriver: Failed to load driver: a"), 3);
    EXPECT_EQ(log.Count("ASIODriver: Default sampling rate=44100.000000"), 3);

    EXPECT_FALSE(CAsioOutImpl().Open("a", 48000, 2)) << "it is open already";
    EXPECT_FALSE(output.Open("late", 44100, 2));
    EXPECT_EQ(log.Count("AsioCallbackAllocator: Index out of range."), 1);
    EXPECT_FALSE(output.Open(audio::kCabinetDriverName, 44100, 9));
    // The failed attempts leave the format of the last successful open in place.
    EXPECT_EQ(output.GetFormat().channels, 6);
    // A name of 200 characters is found under its first 124 followed by three dots, 127 in all.
    EXPECT_TRUE(output.Open(longName.substr(0, 124) + "...", 44100, 2));
}

TEST(AsioOut, VoicesFollowTheSystemClockWhenTheCardDrifts) {
    const struct {
        double clockError;
        audio::DriverModel driver;
    } cases[] = {{0.0005, {}}, {-0.0005, {.sampleType = SampleType::Int20In32Big, .givesTimeInfo = false}}};
    for (const auto& c : cases) {
        test::SoundRig rig({.clockError = c.clockError, .drivers = {c.driver}});
        rig.Boot();
        // The wave lasts 61 s and isn't looped, so it is still sounding when the position and the
        // level are read after 60 s.
        const VoicePtr voice =
            Sound::GetSoundDevice().CreateVoice(CreateWaveFromSamples(44100, 2, test::ConstantSamples(0.5f, 61000)));
        voice->Play();
        // Left alone, it would be 30 ms off by now.
        zel::SleepFor(60s);
        EXPECT_NEAR(voice->GetPositionMs(), 60000, 10) << c.clockError;
        EXPECT_NEAR(rig.SettledLevel(), 0.5f, 1e-4f);
    }
}

}  // namespace

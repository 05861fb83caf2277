/*
 * Plays known samples through the global sound device and checks what a described sound card
 * receives from it. A SoundRig or ScopedSoundCard sets up the card, the device is opened directly
 * or by BootAudio, and the limiters must be opened before anything is audible. Listen then lets
 * time pass, and Heard, SettledLevel and the voice's position are compared with values worked out
 * by hand. The log tells which attempts and bad indices were reported.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "sound/audio_boot.h"
#include "sound/banks/overstride_sound.h"
#include "sound/wave/wave_buffer.h"
#include "tests/source/sound/library_log.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace QZSoundLib2017;
using QuillmarrowAudio::DeviceSetup;
using Sound::GetSoundDevice;

// Callers may drop the returned pointer and still expect to hear the sound, so the tests rely on a
// playing voice outliving its last outside reference.
VoicePtr PlayLooped(const test::Samples& samples) {
    VoicePtr voice = GetSoundDevice().CreateVoice(CreateWaveFromSamples(44100, 2, samples));
    voice->Play(true);
    return voice;
}

TEST(SoundDevice, TheSameVoiceIsHeardThroughEverySetup) {
    // Indexed by the setup's number, 0 to 8; setup 9 is the first that Open refuses, as the last
    // test checks.
    constexpr int kChannels[] = {8, 2, 2, 2, 2, 2, 4, 6, 8};
    for (int setup = 0; setup < std::ssize(kChannels); ++setup) {
        SCOPED_TRACE(setup);
        test::SoundRig rig;
        ASSERT_TRUE(GetSoundDevice().Open(DeviceSetup{setup}));
        // 441 Hz has a period of exactly 100 frames at 44,100 Hz, and 2000 ms is longer than the
        // whole test listens, so the position doesn't wrap.
        const VoicePtr voice = PlayLooped(test::SineSamples(441, 0.5f, 2000));
        rig.Listen(200);
        EXPECT_THAT(rig.Heard(0), testing::Each(0.0f)) << "no limiter is set yet";

        rig.OpenLimiters();
        rig.Listen(200);
        rig.Listen(1000);
        EXPECT_EQ(rig.Channels(), kChannels[setup]);
        const std::vector<float> heard = rig.Heard(1);
        EXPECT_NEAR(test::MeasureFrequency(heard, 44100), 441, 0.1);
        EXPECT_NEAR(test::MeasureRms(heard), 0.5 / std::sqrt(2.0), 0.001);
        // 200 + 200 + 1000 ms: the voice also moved on during the first listen, while the limiters
        // kept it silent.
        EXPECT_NEAR(voice->GetPositionMs(), 1400, setup <= 1 ? 51 : 6);
    }
}

TEST(SoundDevice, EachPairHasItsOwnLimiterEqualizersAndTap) {
    test::SoundRig rig;
    const LibraryLog log;
    Sound::SoundDevice& device = GetSoundDevice();
    ASSERT_TRUE(device.Open(DeviceSetup::Asio8Channels));
    const VoicePtr steady = PlayLooped(test::ConstantSamples(0.75f, 10));
    // The steady 0.75 makes the levels easy to follow. Pair 0 reaches 1.5 and is clipped to 1,
    // pair 1 is scaled to 0.375, pair 2 is clipped to 0.25, and pair 3 has no limiter set and
    // stays at 0.
    device.SetLimiter(0, 2.0f, 1.0f);
    device.SetLimiter(1, 0.5f, 1.0f);
    device.SetLimiter(2, 1.0f, 0.25f);
    std::int32_t tapped = 0;
    device.SetTapCallback(4, [&](auto samples) { tapped = AsSamples<std::int32_t>(samples).back(); });
    constexpr float kLevels[] = {1.0f, 1.0f, 0.375f, 0.375f, 0.25f, 0.25f, 0.0f, 0.0f};
    for (int channel = 0; channel < 8; ++channel)
        EXPECT_NEAR(rig.SettledLevel(channel), kLevels[channel], 1e-4f) << channel;
    // A quarter of full scale is what pair 2 plays after its limiter; before it the tap would have
    // seen three quarters.
    EXPECT_EQ(tapped, 2147483392 / 4);
    // The callback refers to a local variable, so it is removed once the value has been read.
    device.SetTapCallback(4, {});

    steady->Stop();
    PlayLooped(test::SineSamples(1000, 0.5f, 100));
    rig.OpenLimiters();
    device.SetEqualizer(5, 1000, 12, -6);
    rig.Listen(100);
    rig.Listen(500);
    // Equalizer 5 acts on the pair of channels 6 and 7. Channel 0 carries the same tone
    // unequalized, so their ratio in decibels is the equalizer's gain.
    EXPECT_NEAR(20 * std::log10(test::MeasureRms(rig.Heard(6)) / test::MeasureRms(rig.Heard(0))), -6.0, 0.02);

    device.SetEqualizer(7, 1000, 12, -6);
    device.SetLimiter(4, 0, 0);
    device.SetTapCallback(-1, {});
    // One line for each of the three calls above, whose indices lie outside their ranges.
    EXPECT_EQ(log.Count("Invalid index."), 3);
}

TEST(SoundDevice, ResamplesForAnEndpointAtAnotherRate) {
    test::SoundRig rig({.channels = 6, .mixSampleRate = 48000, .plainMixFormat = true});
    const LibraryLog log;
    ASSERT_TRUE(GetSoundDevice().Open(DeviceSetup::WasapiShared));
    EXPECT_THAT(log.lines,
                testing::IsSupersetOf({"Sampling rate converter enabled.", " - from 44100hz 16/16bit 2ch PCM.",
                                       " -   to 48000hz 32/32bit 2ch IEEE_FLOAT."}));
    rig.OpenLimiters();
    PlayLooped(test::SineSamples(440, 0.5f, 100));
    rig.Listen(100);
    // Heard gives the latest listen, so the start of the sound is left behind in the first one.
    rig.Listen(1000);
    EXPECT_NEAR(test::MeasureFrequency(rig.Heard(0), 48000), 440, 0.1);
    EXPECT_NEAR(test::MeasureRms(rig.Heard(0)), 0.5 / std::sqrt(2.0), 0.001);
}

TEST(SoundDevice, AStereoCardPlaysTheMainSpeakersOfEightChannels) {
    test::SoundRig rig({.channels = 2});
    rig.Boot();
    // The woofer, headphones and side speakers carry the same sound, and would raise it if they were added in.
    PlayLooped(test::ConstantSamples(0.25f, 10))->SetPan(-1);
    // Panned hard left, the voice is raised by the square root of 2: 0.25 becomes 0.354. A second
    // copy added in would double that.
    EXPECT_NEAR(rig.SettledLevel(0), 0.25 * std::sqrt(2.0), 1e-3);
    EXPECT_EQ(rig.SettledLevel(1), 0.0f);
    EXPECT_EQ(rig.Channels(), 2);
}

TEST(SoundDevice, ReopenKeepsTheVoicesEvenAfterAFailedAttempt) {
    test::SoundRig rig;
    Sound::SoundDevice& device = GetSoundDevice();
    EXPECT_FALSE(device.Reopen());
    rig.Boot();
    const VoicePtr voice = PlayLooped(test::ConstantSamples(0.5f, 5000));
    rig.Listen(1000);
    {
        // The optional lives outside the callback so that the card stays pulled after Reopen has
        // failed. It is put back at the end of the block, before the next Reopen.
        std::optional<audio::ScopedSoundCard> pulled;
        EXPECT_FALSE(device.Reopen([&] { pulled.emplace(audio::SoundCard{.present = false}); }));
        rig.Listen(1000);
        EXPECT_TRUE(rig.Heard(0).empty());
    }
    EXPECT_TRUE(device.Reopen());
    // The second spent without a card doesn't count: the voice stood still at the 1000 ms it had
    // reached.
    EXPECT_NEAR(voice->GetPositionMs(), 1000, 20);
    EXPECT_NEAR(rig.SettledLevel(), 0.5f, 1e-4f);
}

TEST(AudioBoot, TakesTheBestSetupThatOpens) {
    const struct {
        audio::SoundCard card;
        DeviceSetup expected;
    } cases[] = {
        {{}, DeviceSetup::Asio8Channels},
        {{.drivers = {}}, DeviceSetup::WasapiExclusive6Channels},
        {{.channels = 2, .drivers = {{.outputChannels = 2}}}, DeviceSetup::WasapiExclusive24In32},
        {{.channels = 2, .exclusiveBits = 16, .drivers = {{.initializes = false}}}, DeviceSetup::WasapiExclusive16},
        {{.streamStarts = false, .drivers = {}}, DeviceSetup::None},
        {{.present = false}, DeviceSetup::None},
    };
    for (const auto& c : cases) {
        const test::LogCapture log;
        const bool opens = c.expected != DeviceSetup::None;
        {
            const test::SoundRig rig(c.card);
            EXPECT_EQ(BootAudio(), opens ? 0 : -1);
            EXPECT_EQ(GetSoundDevice().GetSetup(), c.expected);
            // The volume depends on the card being present, not on a setup having opened: the card
            // whose streams don't start still gives 100.
            EXPECT_EQ(GetSystemOutputVolumePercent(), c.card.present ? 100 : 0);
        }
        EXPECT_EQ(log.Contains("Audio thread started."), opens);
        EXPECT_EQ(log.Contains("Audio device is not available!!!"), !opens);
        // ASIO is tried first on any card, so its failure is logged whenever another setup, or
        // none, is the result.
        EXPECT_EQ(log.Contains("Failed to Open Asio device."), c.expected != DeviceSetup::Asio8Channels);
    }
}

TEST(SoundDevice, DoesNothingWhileClosed) {
    const test::SoundRig rig;
    const LibraryLog log;
    Sound::SoundDevice& device = GetSoundDevice();
    EXPECT_FALSE(device.Open(DeviceSetup{9}));
    EXPECT_FALSE(device.Open(DeviceSetup::None));
    device.SetLimiter(0, 1, 1);
    device.SetEqualizer(0, 1000, 12, 0);
    device.SetGroupGain(16, 1);
    device.SetTapCallback(0, {});
    // The voice is asked for while this thread holds the render lock, and the closed device must
    // answer with null.
    const Sound::SoundDevice::RenderLock lock(device);
    EXPECT_FALSE(device.CreateVoice(CreateWave(44100, 16, 2, 1)));
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace

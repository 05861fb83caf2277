/*
 * Checks the sound control layer by listening to what a test rig hears and by reading voice state.
 * The fixture boots the rig and puts small generated files in a sandbox; the tests then load a
 * bank or music layers, play them and let time pass by sleeping or listening. Sample levels and
 * lengths are chosen so that the expected output follows from simple products. The later tests
 * cover swapping waves under playing music, the band filter and the delayed release of voices.
 */
#include "sound/ctrl_sound.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "host/zel/missing.h"
#include "host/zel/thread.h"
#include "sound/banks/overstride_sound.h"
#include "sound/banks/sound_file.h"
#include "sound/banks/voice_release.h"
#include "sound/track_music.h"
#include "tests/support/sandbox.h"
#include "tests/support/sound_rig.h"

namespace {

using QZSoundLib2017::WavePtr;
using test::ConstantSamples;
namespace Bank = Sound::Bank;

WavePtr MakeWave(const test::Samples& samples) {
    return QZSoundLib2017::CreateWaveFromSamples(44100, 2, samples);
}

// The constructor boots the rig before it writes the two files that the tests load: a pack with
// one sound of 500 ms at 0.25 and a track of 100 ms at 0.1.
class CtrlSoundTest : public testing::Test {
protected:
    CtrlSoundTest() {
        m_rig.Boot();
        m_sandbox.Put("/data/one.wpk", test::MakeWpkPack({{ConstantSamples(0.25f, 500)}}));
        m_sandbox.Put("/data/track.s3v", test::MakeS3vFile({ConstantSamples(0.1f, 100)}));
    }

    // The callback's layers take the place of the waves read from the track file. A failed ASSERT
    // returns only from this helper, so the calling test goes on.
    static void LoadLayers(std::vector<WavePtr> layers) {
        ASSERT_TRUE(CtrlSound::LoadEffectedMusic("/data/track.s3v", [&](auto&, auto&) { return layers; }));
    }

    // Members are destroyed in reverse order, so the rig goes first, while the sandbox and the log
    // capture still exist.
    test::Sandbox m_sandbox;
    test::LogCapture m_log;
    test::SoundRig m_rig;
};

TEST_F(CtrlSoundTest, AMissingSoundCostsAWarningAndIsReported) {
    CtrlSound::LoadBank(Bank::System, "/data/one.wpk");
    // Adds an empty slot at index 1, a voice that exists in the bank but has no sound. Index 2 is
    // past the end and gets a different warning.
    CtrlSound::GetSoundBank(Bank::System).emplace_back();
    zel::ClearMissingReports();

    EXPECT_FALSE(CtrlSound::Play(44, 0));
    EXPECT_FALSE(CtrlSound::Play(Bank::System, 2));
    EXPECT_EQ(CtrlSound::GetLengthMs(Bank::System, 1), 0);
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::Preview, 0));
    EXPECT_EQ(CtrlSound::GetPositionMs(Bank::Music, 0), 0);
    CtrlSound::StopAll();

    for (const char* line : {"Bank[44] is not created.", "Bank[3] doesn't have Voice[2].",
                             "Voice[1] of Bank[3] is not loaded.", "Bank[5] doesn't have Voice[0]."})
        EXPECT_EQ(m_log.Count(line), 1) << line;
    EXPECT_FALSE(m_log.Contains("Bank[2]"));
    // The reports come back sorted, not in call order. Asking for the position in the empty music
    // bank logs a warning but adds no report here.
    EXPECT_THAT(zel::MissingReports(), testing::ElementsAre("sound 3/1", "sound 3/2", "sound 44/0"));
}

TEST_F(CtrlSoundTest, ControlsOneSound) {
    CtrlSound::LoadBank(Bank::System, "/data/one.wpk");
    EXPECT_EQ(CtrlSound::GetLengthMs(Bank::System, 0), 500);
    EXPECT_EQ(CtrlSound::GetSystemSoundGain(0), 1);
    // Looped, so that the 500 ms sound does not end by itself during the 1000 ms sleep below.
    ASSERT_TRUE(CtrlSound::Play(Bank::System, 0, true));
    CtrlSound::Seek(Bank::System, 0, 123);
    EXPECT_EQ(CtrlSound::GetPositionMs(Bank::System, 0), 123);
    CtrlSound::SetVolume(Bank::System, 0, 254);
    CtrlSound::SetLevel(Bank::System, 0, 31.75f);
    // Volume and level are both divided by 127: 254 gives 2 and 31.75 gives 0.25, so 0.25 * 2 *
    // 0.25 = 0.125.
    EXPECT_NEAR(m_rig.SettledLevel(), 0.25f * 2 * 0.25f, 1e-4f);

    CtrlSound::FadeDown(Bank::System, 0);
    zel_thread_sleep(1000);
    EXPECT_EQ(m_rig.SettledLevel(), 0.0f);
    // FadeDown only makes the voice silent and leaves it playing; FadeOutBank is what ends it.
    EXPECT_TRUE(CtrlSound::IsPlaying(Bank::System, 0));
    CtrlSound::FadeOutBank(Bank::System);
    zel_thread_sleep(20);
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::System, 0));
}

TEST_F(CtrlSoundTest, CreditSoundsAreSparedByWhatActsOnAll) {
    // Loading outside the group is what spares the credit sound: with the group volume at 0, its
    // 0.25 remains of the 0.5 heard from both.
    CtrlSound::LoadBank(Bank::Credit, "/data/one.wpk", Sound::kLoadOutsideGroup);
    CtrlSound::LoadBank(Bank::Adventure, "/data/one.wpk");
    CtrlSound::Play(Bank::Credit, 0, true);
    CtrlSound::Play(Bank::Adventure, 0, true);
    EXPECT_NEAR(m_rig.SettledLevel(), 0.5f, 1e-4f);
    CtrlSound::SetGroupVolume(0);
    EXPECT_NEAR(m_rig.SettledLevel(), 0.25f, 1e-4f);

    CtrlSound::StopAll();
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::Adventure, 0));
    CtrlSound::Play(Bank::Adventure, 0, true);
    CtrlSound::FadeOutAll();
    zel_thread_sleep(3100);
    EXPECT_FALSE(CtrlSound::IsPlaying(Bank::Adventure, 0));
    EXPECT_TRUE(CtrlSound::IsPlaying(Bank::Credit, 0));
}

// A companion has "_fx" before the extension and becomes a second sound in the bank. The pack has
// such a neighbour too but takes none, and the empty plain_fx.wav does not cost the music its own
// sound.
TEST_F(CtrlSoundTest, OnlyTheMusicBanksTakeACompanion) {
    const std::string wav = test::MakeWavFile({1, 1});
    m_sandbox.Put("/data/track_fx.s3v", wav);
    m_sandbox.Put("/data/one_fx.wpk", wav);
    m_sandbox.Put("/data/plain.wav", wav);
    m_sandbox.Put("/data/plain_fx.wav", "");
    const struct {
        int bank;
        const char* path;
        std::size_t sounds;
    } cases[] = {{Bank::Music, "/data/track.s3v", 2},   {Bank::TitleMusic, "/data/track.s3v", 2},
                 {Bank::Preview, "/data/track.s3v", 1}, {Bank::Music, "/data/one.wpk", 1},
                 {Bank::Music, "/data/plain.wav", 1},   {Bank::Music, "/data/none.s3v", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CtrlSound::LoadBank(c.bank, c.path), c.sounds > 0) << c.path;
        EXPECT_EQ(CtrlSound::GetSoundBank(c.bank).size(), c.sounds) << c.path;
        // Each sound is left looping when the next load replaces it, so a voice that outlived its
        // bank would still be heard after StopAll.
        CtrlSound::Play(c.bank, 0, true);
    }
    CtrlSound::StopAll();
    EXPECT_EQ(m_rig.SettledLevel(), 0.0f) << "a replaced sound plays on";

    EXPECT_TRUE(CtrlSound::LoadEffectedMusic("/data/track.s3v", [](const WavePtr& music, const WavePtr& companion) {
        EXPECT_EQ(companion->GetFrameCount(), 1u);
        return std::vector{music};
    }));
    EXPECT_FALSE(CtrlSound::LoadEffectedMusic("/data/none.s3v", {}));
}

TEST_F(CtrlSoundTest, LayersRunInStepAndSwitchWithoutAGap) {
    // Every layer counts the frames, each with a sign of its own.
    test::Samples rising(2 * 30000), falling(2 * 30000);
    // The sample value is the frame number, and 30000 frames fit into 16 bits. The magnitude must
    // therefore grow by 1 per frame whichever layer is heard, and a sign change marks a switch.
    for (std::size_t i = 0; i < rising.size(); ++i)
        falling[i] = static_cast<std::int16_t>(-(rising[i] = static_cast<std::int16_t>(i / 2)));
    LoadLayers({MakeWave(rising), MakeWave(falling)});
    ASSERT_TRUE(CtrlSound::Play(Bank::Music, 0));
    // Starts listening well past frame 0, whose value has no sign to tell the layers apart.
    zel_thread_sleep(50);
    const zel::Thread switcher("switcher", [] {
        zel_thread_sleep(100);
        CtrlSound::SelectMusicLayer(1);
        zel_thread_sleep(100);
        CtrlSound::SelectMusicLayer(0);
    });
    m_rig.Listen(300);

    const std::vector<float> heard = m_rig.Heard(0);
    int switches = 0;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        ASSERT_NEAR((std::abs(heard[i]) - std::abs(heard[i - 1])) * 32767, 1, 0.01) << i;
        switches += (heard[i] < 0) != (heard[i - 1] < 0);
    }
    EXPECT_EQ(switches, 2);
}

TEST_F(CtrlSoundTest, NewWavesTakeOverFromThePlayingOnes) {
    const WavePtr old = MakeWave(ConstantSamples(0.1f, 5000));
    LoadLayers({old, old, old});
    CtrlSound::Play(Bank::Music, 0);
    CtrlSound::SelectMusicLayer(1);
    // Integer division makes this 63, hence the 63 / 127 expected below.
    CtrlSound::SetMusicSendGain(127 / 2);
    zel_thread_sleep(1000);
    // A weak pointer, so that watching the third layer does not keep it alive. Two new waves leave
    // it without a successor: it stops at once but is let go of only later.
    const std::weak_ptr surplus = CtrlSound::GetSound(Bank::Music, 2);

    EXPECT_TRUE(CtrlSound::ReplaceMusicWaves(
        std::vector{MakeWave(ConstantSamples(0.2f, 5000)), MakeWave(ConstantSamples(0.8f, 5000))}));
    EXPECT_FALSE(surplus.lock()->IsPlaying());
    EXPECT_NEAR(CtrlSound::GetPositionMs(Bank::Music, 1), 1000, 6);
    EXPECT_NEAR(m_rig.SettledLevel(), 0.8f * 63 / 127, 1e-4f);
    zel_thread_sleep(1000);
    EXPECT_TRUE(surplus.expired());
}

TEST_F(CtrlSoundTest, NewWavesCrossFadeWithTheOldOnes) {
    // The old layer falls over the frames in which the new one rises: no louder than the louder of the two, and no
    // gap between them.
    LoadLayers({MakeWave(ConstantSamples(0.2f, 5000))});
    CtrlSound::Play(Bank::Music, 0);
    m_rig.Listen(100);
    const float old = m_rig.SettledLevel();
    CtrlSound::ReplaceMusicWaves(std::vector{MakeWave(ConstantSamples(0.4f, 5000))});
    m_rig.Listen(100);
    const std::vector<float> heard = m_rig.Heard(0);
    EXPECT_NEAR(heard.back(), 2 * old, 1e-4f);
    EXPECT_NEAR(heard.front(), old, 1e-4f);
    // The level may only rise: with the weights adding up to 1, halfway gives 0.1 + 0.2 = 0.3. The
    // small tolerance is for float rounding.
    for (std::size_t i = 1; i < heard.size(); ++i)
        ASSERT_GE(heard[i], heard[i - 1] - 1e-6f) << i;
}

TEST_F(CtrlSoundTest, NewWavesGoOnWithTheFadeOfTheOldOnes) {
    const struct {
        const char* name;
        void (*fade)(QZSoundLib2017::Voice&);
        QZSoundLib2017::LevelFade expected;
    } cases[] = {
        {"fading out to stop", [](auto& voice) { voice.FadeOutAndStop(); }, {0.0f, true}},
        {"fading to a level", [](auto& voice) { voice.FadeTo(0.5f); }, {0.5f, false}},
    };
    for (const auto& c : cases) {
        LoadLayers({MakeWave(ConstantSamples(0.2f, 5000))});
        CtrlSound::Play(Bank::Music, 0);
        c.fade(*CtrlSound::GetSound(Bank::Music, 0));
        // No time passes between starting the fade and swapping the waves, so the fade is still
        // running and its target and stop flag must move to the successor.
        CtrlSound::ReplaceMusicWaves(std::vector{MakeWave(ConstantSamples(0.4f, 5000))});
        const QZSoundLib2017::VoicePtr successor = CtrlSound::GetSound(Bank::Music, 0);
        EXPECT_TRUE(successor->IsPlaying()) << c.name;
        const auto fade = successor->GetFade();
        ASSERT_TRUE(fade) << c.name;
        EXPECT_EQ(fade->target, c.expected.target) << c.name;
        EXPECT_EQ(fade->thenStop, c.expected.thenStop) << c.name;
        CtrlSound::StopBank(Bank::Music);
    }
}

// Between 36 and 100 the centre climbs by 50 per unit: 472 + 24 * 50 = 1672 at 60, and 40 units
// more give 3672. A negative value gives no gain and full level, so the band leaves the track as
// it is.
TEST(BgmFilter, FollowsItsTable) {
    const struct {
        float value;
        CtrlSound::BgmFilterSetting expected;
    } cases[] = {
        {-5, {80, 6, 0, 1}},
        {4.9f, {80, 6, 6, 0.8f}},
        {27, {202, 15, 15, 0.7419f}},
        {36, {472, 15, 15, 0.7191f}},
        {60, {1672, 14.7984f, 14.664f, 0.6585f}},
        {100, {3672, 14.1984f, 13.664f, 0.57f}},
        {118, {6912, 13.2264f, 12.044f, 0.777f}},
        {500, {10800, 12.06f, 10.1f, 0.8f}},
    };
    for (const auto& c : cases) {
        const CtrlSound::BgmFilterSetting setting = CtrlSound::GetBgmFilterSetting(c.value);
        EXPECT_EQ(setting.center, c.expected.center) << c.value;
        EXPECT_NEAR(setting.bandwidth, c.expected.bandwidth, 1e-4f) << c.value;
        EXPECT_NEAR(setting.gain, c.expected.gain, 1e-4f) << c.value;
        EXPECT_NEAR(setting.level, c.expected.level, 1e-4f) << c.value;
    }
}

TEST_F(CtrlSoundTest, TheFilterShapesTheTrack) {
    LoadLayers({MakeWave(test::SineSamples(1672, 0.1f, 1000))});
    CtrlSound::Play(Bank::Music, 0);
    EXPECT_TRUE(CtrlSound::SetBgmFilter(Bank::Music, 60));
    // Lets the filter settle before the part that is measured.
    m_rig.Listen(100);
    m_rig.Listen(500);
    // A tone at the centre of the band is raised by the band's gain and turned down by the track's level.
    EXPECT_NEAR(test::MeasureRms(m_rig.Heard(0)), 0.1 / std::sqrt(2.0) * 0.6585 * std::pow(10, 14.664 / 20), 1e-3);
    EXPECT_FALSE(CtrlSound::SetBgmFilter(44, 0));
}

TEST_F(CtrlSoundTest, TheTrackIsNoLouderForAMomentWhenTheFilterIsLetGo) {
    // The level comes back up with the band that goes: the band rings on over its glide, and a track turned back up
    // at once was louder in it than under the raised band (1.3 times in a loud passage of a song).
    LoadLayers({MakeWave(test::SineSamples(232, 0.1f, 2000))});
    CtrlSound::Play(Bank::Music, 0);
    // The projection compares magnitudes but max returns the sample itself, which may be negative,
    // so callers take its absolute value.
    const auto peak = [](const std::vector<float>& heard) { return std::ranges::max(heard, {}, ::fabsf); };
    for (int round = 0; round < 3; ++round) {
        CtrlSound::SetBgmFilter(Bank::Music, 28);
        m_rig.Listen(200);
        const float raised = std::fabs(peak(m_rig.Heard(0)));
        // 232 is the centre for 28, one step of 30 above the 202 for 27. 15 dB is a factor of
        // about 5.62, which makes the peak about 0.416.
        EXPECT_NEAR(raised, 0.1f * 0.7393f * std::pow(10.0f, 15.0f / 20.0f), 0.01f);
        CtrlSound::SetBgmFilter(Bank::Music, 0);
        m_rig.Listen(100);
        EXPECT_LT(std::fabs(peak(m_rig.Heard(0))), raised * 1.01f) << round;
    }
}

}  // namespace

TEST_F(CtrlSoundTest, OneThreadLetsGoOfReleasedVoicesInTurn) {
    const int threads = zel::LiveThreadCount();
    Sound::VoiceRelease release(std::chrono::milliseconds(1000));
    release.Start();
    // Hands over the only strong reference held here and returns a weak one, which expires when
    // the releaser lets go.
    const auto releaseOne = [&] {
        Sound::VoicePtr voice = Sound::GetSoundDevice().CreateVoice(MakeWave(ConstantSamples(0.1f, 10)));
        const std::weak_ptr<QZSoundLib2017::Voice> watched = voice;
        release.ReleaseLater({std::move(voice)});
        return watched;
    };

    const auto first = releaseOne();
    zel_thread_sleep(400);
    const auto second = releaseOne();
    // The first voice is now 400 + 599 = 999 ms old, just short of its 1000. Two more make it due,
    // while the second, 400 ms younger, waits until 1400.
    zel_thread_sleep(599);
    EXPECT_FALSE(first.expired());
    zel_thread_sleep(2);
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(second.expired());
    zel_thread_sleep(400);
    EXPECT_TRUE(second.expired());
    EXPECT_EQ(zel::LiveThreadCount(), threads + 1);

    const auto waiting = releaseOne();
    // Stop does not wait out the delay: it drops pending voices and ends the thread. Voices handed
    // over afterwards are let go of at once.
    release.Stop();
    EXPECT_TRUE(waiting.expired());
    EXPECT_EQ(zel::LiveThreadCount(), threads);
    EXPECT_TRUE(releaseOne().expired());

    // If the thread cannot be started, voices are also released immediately instead of piling up.
    // The refusal is lifted right after Start so that it affects nothing else.
    zel::RefuseNewThreads(true);
    release.Start();
    zel::RefuseNewThreads(false);
    EXPECT_TRUE(releaseOne().expired());
    EXPECT_EQ(zel::LiveThreadCount(), threads);
}

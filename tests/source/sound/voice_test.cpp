/*
 * These tests drive voices without a sound device: a test makes voices on a master whose graph is
 * a single mixer, changes their state, and pulls blocks out of the master's feeder by hand.
 * Playback moves on by the frames a test renders, so positions, loops and fades can be checked to
 * the frame. Most waves are ramps whose sample values tell which frame is being heard, or
 * full-scale constants that turn the output into a direct reading of the gain. The master mixes
 * all its playing voices into one output, so a test lets a stopped voice fade away before it
 * listens to the next.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "sound/graph/audio_graph.h"
#include "sound/voice/voice_master.h"

namespace {

using namespace QZSoundLib2017;
using testing::Each;
using testing::ElementsAre;

/// How long a stopped voice takes to fall silent.
constexpr std::size_t kStopFadeFrames = 128;

/// One mixer, which is the output.
class BareGraph final : public IAudioGraph {
public:
    // Index 0 is the only mixer; a connection to another index gets null.
    std::shared_ptr<IAudioMixer> GetMixer(std::uint32_t index) const override { return index == 0 ? m_mixer : nullptr; }
    FeederPtr GetOutput() const override { return m_mixer; }

private:
    std::shared_ptr<IAudioMixer> m_mixer = CreateAudioMixer();
};

class VoiceTest : public testing::Test {
protected:
    VoicePtr MakeVoice(WavePtr wave, ConnectionDescriptor connection = {}, int loopStart = 0,
                       int loopEnd = kEndOfWave) {
        return CreateVoiceWithConnections(*m_master, std::move(wave), {&connection, 1}, loopStart, loopEnd);
    }

    /// A mono wave of the samples 1, 2, 3 and so on, or -1, -2, -3.
    static WavePtr Ramp(int frames, std::int16_t sign = 1) {
        // The value heard is the frame's index plus one: frame 0 gives 1 and frame 140 gives 141.
        // Zero thus means silence, never a sample. The count has to stay within 32767 to fit the
        // sample type.
        std::vector<std::int16_t> samples(frames);
        std::iota(samples.begin(), samples.end(), 1);
        for (std::int16_t& sample : samples)
            sample = static_cast<std::int16_t>(sample * sign);
        return CreateWaveFromSamples(44100, 1, samples);
    }

    VoicePtr PlayFullScale(ConnectionDescriptor connection = {}) {
        // Twenty samples in two channels are just 10 frames, so the voice is looped to last
        // through blocks of any length.
        VoicePtr voice = MakeVoice(CreateWaveFromSamples(44100, 2, std::vector<std::int16_t>(20, 32767)), connection);
        voice->Play(true);
        return voice;
    }

    std::vector<F32Stereo> Render(std::size_t frames) {
        std::vector<F32Stereo> block(frames);
        // Feeding happens on the calling thread, so between two calls the voices stand still.
        m_master->GetFeeder()->Feed(std::as_writable_bytes(std::span(block)));
        return block;
    }

    /// The left channel in the wave's own units.
    std::vector<long> RenderLeft(std::size_t frames) {
        std::vector<long> samples;
        for (const F32Stereo& frame : Render(frames))
            samples.push_back(std::lround(frame.left * 32767));
        return samples;
    }

    // The test framework builds a new fixture for each test, so group gains and playing voices
    // don't carry over.
    std::shared_ptr<VoiceMaster> m_master = CreateVoiceMaster(std::make_shared<BareGraph>(), kGraphFormat);
};

TEST_F(VoiceTest, PansAtConstantPower) {
    const VoicePtr voice = PlayFullScale();
    EXPECT_NEAR(Render(1)[0].right, 1.0f, 1e-6f);
    // The centre gives 1 on both sides and full left gives the square root of 2 on one, the same
    // power: 1 + 1 = 2. A pan of -3 is beyond the range and counts as full left.
    voice->SetPan(-3);
    const F32Stereo frame = Render(1)[0];
    EXPECT_NEAR(frame.left, 1.4142f, 1e-4f);
    EXPECT_EQ(frame.right, 0.0f);
}

TEST_F(VoiceTest, MultipliesTheGainsOfItsGroups) {
    const VoicePtr voice = PlayFullScale({.groupMask = 1, .gain = 0.5f});
    voice->SetGroupMask(16);
    // A volume of 9 is held to 4. The connection's group 1 and the voice's group 16 both apply,
    // which gives 0.5 * 0.5 * 0.5 * 4 = 0.5.
    voice->SetVolume(9);
    m_master->SetGroupGain(16, 0.5f);
    m_master->SetGroupGain(1, 0.5f);
    // A mask that isn't exactly one known group changes nothing. 17 is the bits of 1 and 16
    // together, so it would be heard here if it were taken apart.
    for (const std::uint32_t noGroup : {0u, 17u, 256u, 0x80000000u})
        m_master->SetGroupGain(noGroup, 0.1f);
    EXPECT_NEAR(Render(1)[0].left, 0.25f * 0.5f * 4, 1e-6f);
}

TEST_F(VoiceTest, FadesOutInThreeSecondsAndStops) {
    const VoicePtr voice = PlayFullScale();
    voice->FadeOutAndStop();
    int blocks = 0;
    // A block of 441 frames is 10 ms at 44100 Hz, so 303 blocks are 3.03 seconds.
    for (; voice->IsPlaying(); ++blocks)
        Render(441);
    EXPECT_NEAR(blocks, 303, 1);
    EXPECT_EQ(voice->GetLevel(), 1.0f);

    voice->Play(true);
    voice->FadeTo(0.5f);
    // A level set directly takes over from the running fade at once: the next frame is already at
    // 0.8.
    voice->SetLevel(0.8f);
    EXPECT_NEAR(Render(44100)[0].left, 0.8f, 1e-6f);
}

TEST_F(VoiceTest, ANegativeSeekIsLeadingSilence) {
    const VoicePtr voice = MakeVoice(Ramp(3));
    voice->Play();
    voice->SeekMs(-250);
    EXPECT_EQ(voice->GetPositionMs(), -250.0);
    // 250 ms at 44100 Hz are 11025 silent frames. This block stops one short of them, so the next
    // begins with the last zero and then the ramp.
    EXPECT_THAT(RenderLeft(11024), Each(0));
    EXPECT_THAT(RenderLeft(5), ElementsAre(0, 1, 2, 3, 0));
    Render(1);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(voice->GetPositionMs(), 0.0);
}

TEST_F(VoiceTest, LoopsToTheFrame) {
    const struct {
        int start, end, seek;
        std::vector<long> expected;
    } cases[] = {
        {1, 4, 0, {1, 2, 3, 4, 2, 3, 4, 2}}, {3, kEndOfWave, 0, {1, 2, 3, 4, 5, 4, 5, 4}},
        {4, 2, 0, {1, 2, 3, 4, 5, 1, 2, 3}}, {200, 3, 0, {1, 2, 3, 1, 2, 3, 1, 2}},
        {2, 2, 0, {1, 2, 3, 4, 5, 1, 2, 3}}, {1, 4, 441, {4, 2, 3, 4, 2, 3, 4, 2}},
    };
    // The loop end is exclusive: 1 to 4 repeats the values 2, 3, 4. A start at or after the end
    // loops the whole wave, while a start beyond the wave becomes 0 and keeps the end. A seek past
    // the end wraps within the loop: frame 441 lands on 1 + (441 - 1) % 3 = 3, whose value is 4.
    for (const auto& c : cases) {
        const VoicePtr voice = MakeVoice(Ramp(5), {}, c.start, c.end);
        voice->Play(true);
        voice->SeekMs(c.seek / 44.1);
        EXPECT_EQ(RenderLeft(8), c.expected) << c.start << ".." << c.end;
        voice->Stop();
        // Lets the stopped voice fade out, or its tail would be added to the next case.
        Render(kStopFadeFrames);
    }
}

TEST_F(VoiceTest, HalfSpeedRepeatsFramesAcrossOddBlocks) {
    const VoicePtr voice = MakeVoice(Ramp(4));
    voice->SetHalfSpeed(true);
    voice->Play();
    // The block ends between the two copies of frame value 2, and the next one must begin with the
    // second copy.
    EXPECT_THAT(RenderLeft(3), ElementsAre(1, 1, 2));
    EXPECT_THAT(RenderLeft(6), ElementsAre(2, 3, 3, 4, 4, 0));
}

TEST_F(VoiceTest, PlaysOnePairOfSixChannels) {
    const WavePtr six =
        CreateWaveFromSamples(44100, 6, std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const VoicePtr voice = MakeVoice(six, {.channelPair = 1});
    voice->Play();
    // Two and a half frames before the start give two silent frames. Pair 1 is the third and
    // fourth channels, so the left plays 3 and the next frame's right plays 10.
    voice->SeekMs(-2.5 / 44.1);
    EXPECT_THAT(RenderLeft(3), ElementsAre(0, 0, 3));
    EXPECT_NEAR(Render(1)[0].right * 32767, 10, 0.01);

    // A pair the wave doesn't have is silent, and so is a wave of five channels even with the
    // default pair.
    MakeVoice(six, {.channelPair = 3})->Play();
    MakeVoice(Ramp(5), {.channelPair = 1})->Play();
    MakeVoice(CreateWaveFromSamples(44100, 5, std::vector<std::int16_t>(10, 9)))->Play();
    EXPECT_THAT(RenderLeft(2), Each(0));
}

TEST_F(VoiceTest, ACloneHasTheSettingsButPlaysOnItsOwn) {
    const VoicePtr voice = MakeVoice(Ramp(200), {.gain = 5});
    voice->SetVolume(2);
    voice->Play();
    Render(10);
    const VoicePtr clone = voice->Clone();
    EXPECT_FALSE(clone->IsPlaying());
    clone->Play();
    // Gain 5 times volume 2 is 10. The original goes on at values 11 and 12 while the clone starts
    // at 1 and 2.
    EXPECT_THAT(RenderLeft(2), ElementsAre(110 + 10, 120 + 20));
    voice->PlayIfStopped();
    clone->Stop();
    Render(kStopFadeFrames);
    // PlayIfStopped left the original running: 10 + 2 + 128 frames have gone by, so the next value
    // is 141, and the clone is no longer heard.
    EXPECT_THAT(RenderLeft(1), ElementsAre((13 + kStopFadeFrames) * 10));
}

TEST_F(VoiceTest, AVoiceStoppedInTheMiddleFallsSilentWithoutAClick) {
    // The fade counts the frames played, which a wave of another rate does too: it is never resampled.
    VoicePtr voice;
    for (const int rate : {96000, 44100}) {
        voice = MakeVoice(CreateWaveFromSamples(rate, 1, std::vector<std::int16_t>(4096, 32767)));
        voice->Play();
        Render(100);
        voice->Stop();
        // The voice counts as stopped at once, though its fade is still to be rendered.
        EXPECT_FALSE(voice->IsPlaying());
        // Across blocks of every size, down a straight line from full scale to silence, and nothing after it.
        for (const std::size_t block : {1u, 7u, 64u, 256u}) {
            std::vector<float> levels;
            while (levels.size() < kStopFadeFrames + 2 * block) {
                for (const F32Stereo& frame : Render(block))
                    levels.push_back(frame.left);
            }
            EXPECT_NEAR(levels.front(), 1.0f, 1e-6f) << block;
            for (std::size_t frame = 1; frame < levels.size(); ++frame)
                EXPECT_NEAR(levels[frame - 1] - levels[frame], frame <= kStopFadeFrames ? 1.0f / kStopFadeFrames : 0.0f,
                            1e-5f)
                    << rate << " Hz, " << block << " at " << frame;
            voice->Play();
            Render(100);
            voice->Stop();
        }
        // The last block size leaves the voice fading, so this clears the output before the next
        // rate.
        Render(kStopFadeFrames + 1);
    }
    // Stopped and played again within a block, it starts over at full level.
    voice->Play();
    Render(3);
    voice->Stop();
    voice->Play();
    // A fade still sounding under the restarted voice would push this above 1.
    EXPECT_NEAR(Render(1)[0].left, 1.0f, 1e-6f);
}

TEST_F(VoiceTest, VoicesChangedTogetherStayInStepWhileAnotherThreadLooksAtThem) {
    // The two cancel out for as long as they play the same frame.
    const VoicePtr rising = MakeVoice(Ramp(30000), {}, 0, kEndOfWave);
    const VoicePtr falling = MakeVoice(Ramp(30000, -1), {}, 0, kEndOfWave);
    std::atomic<bool> looking = true;
    std::thread looker([&] {
        while (looking) {
            falling->GetPositionMs();
            falling->GetConnectionCount();
            rising->GetLevel();
        }
    });
    constexpr std::size_t kBlockFrames = 256;
    for (int change = 0; change < 300; ++change) {
        const double startMs = change % 3 == 0 ? 0.0 : change * 1.5;
        // Both voices must change between the same two blocks, and the lock holds the pair of
        // changes together.
        m_master->Lock();
        for (const VoicePtr& voice : {rising, falling}) {
            // Play sends a voice that is already playing back to its start. The furthest seek is
            // 448.5 ms, about 19800 frames, so the 512 frames rendered after it stay inside the
            // ramp.
            if (change % 3 == 0)
                voice->Play(true);
            else
                voice->SeekMs(startMs);
            voice->SetVolume(change % 2 == 0 ? 1.0f : 2.0f);
        }
        m_master->Unlock();
        const std::vector<long> heard = RenderLeft(kBlockFrames), after = RenderLeft(kBlockFrames);
        ASSERT_THAT(heard, Each(0)) << change;
        ASSERT_THAT(after, Each(0)) << change;
        // Silence proves nothing unless both were heard: each has played on from where it was put.
        const double playedMs = 2.0 * kBlockFrames * 1000 / kGraphSampleRate;
        ASSERT_NEAR(rising->GetPositionMs(), startMs + playedMs, 0.05) << change;
        ASSERT_NEAR(falling->GetPositionMs(), startMs + playedMs, 0.05) << change;
    }
    looking = false;
    looker.join();
}

TEST_F(VoiceTest, LetsGoOfAVoiceStoppedBeforeItsFirstBlock) {
    VoicePtr voice = MakeVoice(Ramp(100));
    const std::weak_ptr<WaveBuffer> wave = voice->GetWave();
    voice->Play();
    voice->Stop();
    voice.reset();
    Render(1);
    Render(1);
    // With the test's own pointer gone, the wave expires only if the master has dropped the voice
    // too.
    EXPECT_TRUE(wave.expired());
}

TEST_F(VoiceTest, VoicesWithNothingToPlayJustEnd) {
    const VoicePtr unconnected = m_master->CreateVoice(Ramp(5), 0, kEndOfWave);
    const VoicePtr empty = MakeVoice(Ramp(0));
    for (const VoicePtr& voice : {unconnected, empty}) {
        voice->Play(true);
        voice->SeekMs(100);
        Render(4);
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_EQ(voice->GetPositionMs(), 0.0);
    }
    // The voice outlives its master here, and playing it then has no effect.
    m_master.reset();
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
}

}  // namespace

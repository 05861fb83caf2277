/*
 * Checks the stages of the sound graph one at a time, without a device. A Tape supplies known
 * samples, the stage under test wraps it or takes it as an input, and Pull asks for a block the
 * way the next stage would. Stages report the bytes they wrote, so a result shorter than the
 * request means that the source ended, while stages that fill up with silence return the whole
 * block.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sound/graph/mixer.h"
#include "sound/graph/multiplexer.h"
#include "sound/graph/sound_fx.h"
#include "sound/graph/tee.h"
#include "tests/source/sound/library_log.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace QZSoundLib2017;
using testing::Each;
using testing::ElementsAre;

/// Gives its samples once.
template <typename Sample = float>
class Tape final : public IAudioFeeder {
public:
    explicit Tape(std::vector<Sample> samples) : m_samples(std::move(samples)) {}

    // Hands out what fits and forgets it, so the next call continues from there. The count is in
    // bytes, and an empty tape returns 0.
    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::span<Sample> output = AsSamples<Sample>(buffer);
        const std::size_t count = std::min(output.size(), m_samples.size());
        std::copy_n(m_samples.begin(), count, output.begin());
        m_samples.erase(m_samples.begin(), m_samples.begin() + count);
        return count * sizeof(Sample);
    }

private:
    std::vector<Sample> m_samples;
};

// A braced list can't deduce Sample, so MakeTape({0.5f, -1}) falls back to float; other kinds are
// named explicitly.
template <typename Sample = float>
FeederPtr MakeTape(std::vector<Sample> samples) {
    return std::make_shared<Tape<Sample>>(std::move(samples));
}

// The buffer starts out full of 77 and is cut to the size the feeder reports, so samples that were
// claimed but not written show up as 77.
template <typename Sample = float>
std::vector<Sample> Pull(IAudioFeeder& feeder, std::size_t count) {
    std::vector<Sample> samples(count, Sample{77});
    samples.resize(feeder.Feed(std::as_writable_bytes(std::span(samples))) / sizeof(Sample));
    return samples;
}

TEST(SoundLogger, CutsMessagesIntoLines) {
    LibraryLog log;
    GetSoundLibLogger().Log("a\n\nb");
    GetSoundLibLogger().Log("c\n");
    GetSoundLibLogger().Log("%s", "");
    GetSoundLibLogger().Log("%s", std::string(5000, 'x').c_str());
    // The end of a message ends its line too, so "b" and "c" stay apart. A final newline adds no
    // empty line, an empty message adds nothing, and 5000 characters are cut to 4095.
    EXPECT_THAT(log.lines, ElementsAre("a", "", "b", "c", std::string(4095, 'x')));
}

TEST(FormatConverter, RoundsToEvenAndClips) {
    using enum SampleKind;
    // Longer than a group of eight, so that both loops of a conversion run.
    const std::vector<float> floats = {1, -1, 1.5f, -2, 0.5f, 0.25f, 0, -0.5f, 1, -2};
    // The scale is 32,767: 0.5 gives 16,383.5, which rounds to the even 16,384. Positive values
    // clip at 32,767 and negative ones at -32,768, so -2 and -1 differ.
    EXPECT_THAT(Pull<std::int16_t>(*CreateFormatConverter(MakeTape(floats), Float, Int16), 16),
                ElementsAre(32767, -32767, 32767, -32768, 16384, 8192, 0, -16384, 32767, -32768));
    // This is 8,388,607 * 256, and here both signs clip at the same magnitude: -2 comes out like
    // -1.
    constexpr int kFull = 2147483392;
    EXPECT_THAT(Pull<std::int32_t>(*CreateFormatConverter_FloatTo32bit(MakeTape(floats)), 9),
                ElementsAre(kFull, -kFull, kFull, -kFull, kFull / 2, kFull / 4, 0, -kFull / 2, kFull));
    // Dividing by 32,767 takes the most negative sample slightly below -1.
    EXPECT_THAT(Pull(*CreateFormatConverter(MakeTape<std::int16_t>({32767, -32768}), Int16, Float), 2),
                ElementsAre(testing::FloatEq(1.0f), testing::FloatEq(-1.0000305f)));
    // Between the integer kinds the value moves by 16 bits: -2 * 65,536 is -131,072, and on the
    // way back the lower half is dropped.
    EXPECT_THAT(Pull<std::int32_t>(*CreateFormatConverter(MakeTape<std::int16_t>({-2}), Int16, Int32), 1),
                ElementsAre(-131072));
    EXPECT_THAT(Pull<std::int16_t>(*CreateFormatConverter(MakeTape<std::int32_t>({-1, 0x12345678}), Int32, Int16), 2),
                ElementsAre(-1, 0x1234));
    EXPECT_THAT(Pull(*CreateFormatConverter(MakeTape<std::int32_t>({kFull}), Int32, Float), 1), ElementsAre(1.0f));
    // Seven bytes hold two whole samples of three, so six come back, low byte first. 0.5 is
    // 0x3FFFFF80 in 32 bits and loses its lowest byte.
    EXPECT_THAT(Pull<std::uint8_t>(*CreateFormatConverter_32bitTo24bit(MakeTape({0.5f, -1})), 7),
                ElementsAre(0xFF, 0xFF, 0x3F, 0x01, 0x00, 0x80));

    const LibraryLog log;
    const FeederPtr source = MakeTape(floats);
    // No conversion is needed, so the source itself comes back without a wrapper.
    EXPECT_EQ(CreateFormatConverter(source, Float, Float), source);
    EXPECT_FALSE(CreateFormatConverter(source, SampleKind{3}, Int16));
    EXPECT_FALSE(CreateTee(source, SampleKind{3}));
    EXPECT_THAT(log.lines, ElementsAre("Failed to Create FormatConverter.", "Failed to Create Tee."));
}

TEST(Mixing, EdgeRampsFadeEightFramesAtEachEnd) {
    const auto mixLeft = [](std::size_t frames) {
        std::vector<float> mix(2 * frames, 1.0f);
        // Both channels start at 1 and the right gain is 0, so left minus right is just what was
        // added on the left.
        MixStereoWithEdgeRamps(mix, std::vector<float>(2 * frames, 8.0f), {1.0f, 0.0f});
        std::vector<float> left;
        for (std::size_t frame = 0; frame < frames; ++frame)
            left.push_back(mix[2 * frame] - mix[2 * frame + 1]);
        return left;
    };
    // Frame i of the first eight is scaled by i / 8, and the last eight mirror that down to 1 / 8.
    // Fifteen frames can't hold both ramps and are mixed at full level.
    EXPECT_THAT(mixLeft(17), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1));
    EXPECT_THAT(mixLeft(15), Each(8));
}

TEST(Mixer, SumsItsInputsAndAppliesChangesBetweenBlocks) {
    const auto input = [](std::vector<float> samples, StereoGains gains) {
        return std::make_shared<CAudioFeederForMixerWrapper>(MakeTape(std::move(samples)), gains);
    };
    const auto mixer = CreateAudioMixer();
    const auto steady = input(std::vector(100, 1.0f), {1, 2});
    const auto cancelled = input(std::vector(100, 100.0f), {});
    mixer->AddFeeder(steady);
    mixer->AddFeeder(input({10, 10}, {}));
    mixer->AddFeeder(cancelled);
    mixer->RemoveFeeder(cancelled);
    // The first frame is 1 + 10 and 2 + 10. The short input then runs out and the steady one is
    // left with its gains of 1 and 2. The input removed before the first block isn't heard at all.
    EXPECT_THAT(Pull(*mixer, 4), ElementsAre(11, 12, 1, 2));

    mixer->AddFeeder(steady);
    // Adding an input that is already in the mix doesn't double it, which would give 2 and 4.
    EXPECT_THAT(Pull(*mixer, 2), ElementsAre(1, 2));
    mixer->RemoveFeeder(steady);
    // Without inputs the mixer still fills the block, with silence, rather than reporting an end.
    EXPECT_THAT(Pull(*mixer, 2), ElementsAre(0, 0));
}

TEST(Limiter, IsSilentUntilSetAndThenClips) {
    const auto limiter = CreateGainWithHardLimiter(MakeTape({0.75f, 0.75f, 0.75f, -0.75f, 0.25f}));
    EXPECT_THAT(Pull(*limiter, 2), Each(0));
    limiter->SetGainAndLimit(2, 1);
    // The silent pull used up the first two samples. The rest are doubled to 1.5, -1.5 and 0.5,
    // and the first two of these are clipped to the limit of 1.
    EXPECT_THAT(Pull(*limiter, 4), ElementsAre(1, -1, 0.5f));
}

TEST(ReMultiplexer, RoutesPairsAndSilencesWhatIsMissing) {
    CChannelReMultiplexer router;
    // Three frames of six channels. The first is silent, so the zeros expected below show that the
    // pull without output pairs took nothing from the source.
    const auto pairs = router.AddSource(MakeTape<float>({0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 3);
    EXPECT_THAT(Pull(router, 4), ElementsAre(0, 0, 0, 0)) << "no output pair yet";

    router.AddOutputPair(pairs[2]);
    router.AddOutputPair(pairs[0]);
    router.AddOutputPair(MakeTape<float>({0, 0, -1, -2}));
    EXPECT_THAT(Pull(router, 6), Each(0));
    // Each output frame lists the pairs in the order they were added: the source's third, its
    // first, then the separate tape. The source's middle pair is routed nowhere, and the tape that
    // has run dry gives zeros.
    EXPECT_THAT(Pull(router, 12), ElementsAre(5, 6, 1, 2, -1, -2, 11, 12, 7, 8, 0, 0));
}

TEST(Tee, ShowsBlocksInItsKindAndChangesNothing) {
    const struct {
        SampleKind kind;
        std::size_t tappedBytes;
    } cases[] = {{SampleKind::Float, 16}, {SampleKind::Int32, 8}, {SampleKind::Int16, 4}};
    for (const auto& c : cases) {
        const auto tee = CreateTee(MakeTape<float>({1, -1}), c.kind);
        std::size_t tapped = 0;
        tee->SetCallback([&](std::span<const std::byte> samples) { tapped = samples.size(); });
        EXPECT_THAT(Pull(*tee, 4), ElementsAre(1, -1));
        // Four samples are asked for and two arrive. As float the callback gets the whole block of
        // 16 bytes; the converted kinds cover just the two samples.
        EXPECT_EQ(tapped, c.tappedBytes);
    }
}

TEST(SamplingRateConverter, EndsWithSilenceWhenItsSourceRunsDry) {
    const auto format = [](int rate) { return audio::MakeExtensibleFormat(WaveTag::Float, rate, 32, 32, 0x3); };
    const FeederPtr converter =
        CreateSamplingRateConverter(MakeTape(std::vector(882, 0.5f)), format(44100), format(48000));
    const std::vector<float> block = Pull(*converter, 4000);
    ASSERT_EQ(block.size(), 4000u);
    // 882 samples are 441 stereo frames, or 10 ms, which become 480 frames or 960 samples at
    // 48,000 Hz. Sample 600 lies within the sound, and 1200 leaves room for the converter's tail.
    EXPECT_NEAR(block[600], 0.5f, 0.001f);
    EXPECT_THAT(std::vector(block.begin() + 1200, block.end()), Each(0));
}

TEST(SoundFx, EqualizesSixteenBitSamplesToo) {
    const auto driver = CreateParamEqDriver(audio::MakePlainFormat(WaveTag::Pcm, 44100, 16, 2));
    driver->SetParameters({1000, 12, -6});
    EXPECT_EQ(driver->GetParameters(), (EqualizerParameters{1000, 12, -6}));
    test::Samples tone = test::SineSamples(1000, 1.0f, 100);
    driver->Process(std::as_writable_bytes(std::span(tone)));
    // -6 dB is a factor of 0.501, so the peak falls to about 16,416. The first 2000 frames are
    // skipped while the filter settles.
    EXPECT_NEAR(*std::max_element(tone.begin() + 4000, tone.end()), 32767 * 0.501, 40);
}

}  // namespace

/*
 * Renders short synthetic waves through the track effect generator and checks single frames,
 * amplitudes, zero crossings or whole versions. The fixture clears the stock effects; a test then
 * sets its own, places them on a timeline of segments, and picks one of the rendered versions by
 * its index. All versions but the plain one are boosted by 1.2, which the expected values include.
 * The tests at the end use the stock effects and pin their complete output by hash.
 */
#include "sound/rfx/generator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "sound/wave/patched_wave.h"
#include "sound/wave/spliced_wave.h"
#include "tests/support/sandbox.h"

using namespace QZSoundLibRfx;

namespace {

constexpr std::uint32_t kSecond = 44100;
// The fixture's tempo is 120 beats a minute, so a beat is 22,050 frames.
constexpr std::uint32_t kBeat = kSecond / 2;
constexpr std::uint32_t kLength = 4 * kSecond;
// Timeline segments name the effect set as number n by n + 2, and the tab filter set as number n
// by n + 1.
constexpr std::uint32_t kFirstFx = 2;
constexpr std::uint32_t kFirstTab = 1;

/// The left channel is silent, which must not silence the right.
WavePtr MakeWave(const std::function<double(int)>& signal, bool bothChannels = false, std::uint32_t frames = kLength) {
    std::vector<std::int16_t> samples(2 * frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        samples[2 * i + 1] = static_cast<std::int16_t>(signal(i));
        samples[2 * i] = bothChannels ? samples[2 * i + 1] : 0;
    }
    return QZSoundLib2017::CreateWaveFromSamples(kSecond, 2, samples);
}

WavePtr Sine(double hertz) {
    return MakeWave([=](int i) { return 10000 * std::sin(2 * std::numbers::pi * hertz * i / kSecond); }, true);
}

WavePtr Level(int level) {
    return MakeWave([=](int) { return level; });
}

/// Boosted, frame i is about 6 * (i % 5000).
WavePtr Ramp() {
    return MakeWave([](int i) { return 5 * (i % 5000); });
}

/// The right channel. Versions are held in pieces.
int At(const WavePtr& wave, std::uint32_t frame) {
    return wave->GetSampleRun(2 * frame + 1).front();
}

// The root of twice the mean square: a sine gives its peak and a constant level gives 1.41 times
// itself. It is 0 just when all the samples are.
double Amplitude(const WavePtr& wave, std::uint32_t first, std::uint32_t count) {
    double sum = 0;
    for (std::uint32_t i = first; i < first + count; ++i)
        sum += std::pow(At(wave, i), 2);
    return std::sqrt(2 * sum / count);
}

// Over a second of frames the count is the frequency in hertz. It also reads the frame after the
// range, which must exist.
int RisingCrossings(const WavePtr& wave, std::uint32_t first, std::uint32_t count) {
    int crossings = 0;
    for (std::uint32_t i = first; i < first + count; ++i)
        crossings += At(wave, i) <= 0 && At(wave, i + 1) > 0;
    return crossings;
}

// The first frame at a magnitude of 4000 or more, or kLength when there is none.
std::uint32_t Onset(const WavePtr& wave, std::uint32_t from) {
    while (from < kLength && std::abs(At(wave, from)) < 4000)
        ++from;
    return from;
}

// Positions are in frames and both channels are compared, hence the factors of 2. The default
// covers the track without the padding behind it.
bool Same(const WavePtr& a, const WavePtr& b, std::uint32_t first = 0, std::uint32_t count = kLength) {
    const std::vector<std::int16_t> left = QZSoundLib2017::CopySamples(*a);
    const std::vector<std::int16_t> right = QZSoundLib2017::CopySamples(*b);
    return std::ranges::equal(std::span(left).subspan(2 * first, 2 * count),
                              std::span(right).subspan(2 * first, 2 * count));
}

class TrackEffects : public testing::Test {
protected:
    // Leaves no stock effects, so what a test sets as number 0 is what kFirstFx names.
    TrackEffects() { fx->ClearEffects(); }

    std::vector<WavePtr> Render(const WavePtr& wave, const WavePtr& extra = nullptr) {
        return fx->Generate(wave, extra, timeline);
    }

    // Replaces list A with a single segment of effect 0 and leaves it in the timeline for later
    // renders of the same test.
    WavePtr RenderFx(const WavePtr& wave, std::uint32_t start = 0, std::uint32_t end = 2 * kSecond) {
        timeline.fxListA = {{start, end, 0, 0, kFirstFx}};
        return Render(wave)[kFxA];
    }

    std::shared_ptr<CRfxEffectedAudioGenerator> fx = CreateTrackEffectGenerator();
    EffectTimeline timeline{.tempo = {{{0, 120}}, {{0, 4, 4}}}};
};

}  // namespace

TEST_F(TrackEffects, VersionsArePaddedAndBoostedAndIgnoreUnusableSegments) {
    // If one of the segments below were applied, this tape stop would bend the constant level that
    // is checked.
    fx->SetTapeScratch(0, 0, {100, 2, 0.1f});
    // One segment is 511 frames long, one ends before it begins, and one ends far beyond the wave.
    timeline.fxListA = {
        {0, 511, 0, 0, kFirstFx}, {9000, 10, 0, 0, kFirstFx}, {kSecond * 33, 4000000000, 0, 0, kFirstFx}};
    const auto versions = Render(MakeWave([](int i) { return i == 0 ? 30000 : 1000; }));
    ASSERT_EQ(versions.size(), 6u);
    for (const WavePtr& version : versions) {
        const bool plain = version == versions[kPlain];
        EXPECT_EQ(version->GetFrameCount(), kLength + 30 * kSecond);
        // 30,000 boosted would be 36,000, so it is clipped, while 1000 becomes 1200. The plain
        // version keeps the track's own values.
        EXPECT_EQ(At(version, 0), plain ? 30000 : 32767);
        EXPECT_EQ(At(version, 400), plain ? 1000 : 1200);
        EXPECT_EQ(At(version, 20000), plain ? 1000 : 1200);
    }
}

TEST_F(TrackEffects, AWaveOfAnotherFormatStaysUnprocessed) {
    const test::LogCapture log;
    fx->SetBitCrusher(0, 0, {100, 30});
    timeline.fxListA = {{0, 33 * kSecond, 0, 0, kFirstFx}};
    const std::vector<std::int16_t> mono(1000, 7);
    // A mono wave isn't even boosted: 7 stays 7, where the factor of 1.2 would give 8.
    EXPECT_EQ(Render(QZSoundLib2017::CreateWaveFromSamples(kSecond, 1, mono))[kFxA]->GetSamples()[999], 7);
    EXPECT_TRUE(log.Contains("No effects"));
}

TEST_F(TrackEffects, RepeatReplaysTheFirstSliceFromTheBeatGrid) {
    fx->SetShortRepeat(0, 0, {4, 100, 4, 0.5f, 1, 0});
    const WavePtr result = RenderFx(Ramp(), 10000);
    // Frame 4000 is 24,000 once boosted, and each beat halves it: 12,000, 6000, 3000. The slice
    // comes from the grid's start at 0 although the segment begins at frame 10,000.
    EXPECT_NEAR(At(result, kBeat + 4000), 12000, 1);
    EXPECT_NEAR(At(result, 2 * kBeat + 4000), 6000, 1);
    EXPECT_NEAR(At(result, 3 * kBeat + 4000), 3000, 1);
}

TEST_F(TrackEffects, RepeatRunsOnBeyondItsRing) {
    fx->SetShortRepeat2(0, 0, {{2, 100, 2, 1, 1, 0}, 0});
    // The signal climbs through the whole wave, by 441 in a beat, so two frames a beat apart are
    // equal just where the repeat plays.
    const WavePtr result = RenderFx(MakeWave([](int i) { return i / 50; }, false, 10 * kSecond), 0, 10 * kSecond);
    for (const std::uint32_t frame : {8 * kSecond - 100, 8 * kSecond + kBeat + 100})
        EXPECT_EQ(At(result, frame), At(result, frame - kBeat)) << frame;
}

TEST_F(TrackEffects, FromAPositionOnTheVersionsReadTheTrackOnlyFromTheirFirstFrameRead) {
    // A repeat of a beat's cycle with half a beat of pre-roll that began half a second before the position and lasts
    // past it: its cycles begin a quarter of a second before the position.
    fx->SetShortRepeat2(0, 0, {{2, 100, 1, 1, 1, 0}, 0.5f});
    const std::uint32_t start = 3 * kSecond / 2;
    const std::uint32_t from = 2 * kSecond;
    timeline.fxListA = {{start, 3 * kSecond, 0, 0, kFirstFx}};
    timeline.tabList = {{0, kSecond, 0, 0, kFirstTab}};
    const std::uint32_t first = fx->FindFirstFrameRead(timeline, from);
    // With the segment at 66,150, the frame must lie above 44,100 and no higher than 55,125: early
    // enough for the pre-roll, but without asking for a whole beat more.
    EXPECT_LE(first, start - kBeat / 2);
    EXPECT_GT(first, start - kBeat);
    const WavePtr ramp = Ramp();
    const auto render = [&](std::uint32_t silentTo) {
        // ForgetHead counts samples and the positions here are frames, hence the 2. A version that
        // needs something before silentTo will come out different.
        return fx->GenerateFromEventList(QZSoundLib2017::SplicedWave::ForgetHead(ramp, 2 * silentTo), nullptr, timeline,
                                         from);
    };
    const std::vector<WavePtr> whole = render(0);
    const std::vector<WavePtr> forgotten = render(first);
    const std::uint32_t frames = kLength + 30 * kSecond;
    for (std::size_t v = 0; v < kTrackVersionCount; ++v)
        EXPECT_TRUE(Same(whole[v], forgotten[v], first, frames - first)) << v;
    // The pre-roll reads the track before the repeat, and the repeat before the position.
    EXPECT_FALSE(Same(whole[kFxA], render(start)[kFxA], start, frames - start));
    EXPECT_FALSE(Same(whole[kFxA], render(from)[kFxA], from, frames - from));

    // A segment that ends before the position is left out, and without one the position is the first frame read.
    EXPECT_EQ(fx->FindFirstFrameRead(timeline, 4 * kSecond), 4 * kSecond);
    timeline.fxListA.clear();
    EXPECT_EQ(fx->FindFirstFrameRead(timeline, from), from);
    // This position lies inside the tab segment that begins at 0, so the track is needed from
    // there.
    EXPECT_EQ(fx->FindFirstFrameRead(timeline, kSecond / 2), 0u);
}

TEST_F(TrackEffects, TheSecondPassProcessesTheFirst) {
    fx->SetBitCrusher(0, 0, {100, 30});
    // The second argument is the pass: the gater gets the crusher's output. Its pattern is open,
    // closed, open, closed, one step to a beat.
    fx->SetTranceGater(0, 1, {100, 4, 4, {31, 0, 31, 0}});
    const WavePtr result = RenderFx(Ramp());
    // The crusher holds each value for 30 frames: frame 29 still has frame 0's value of 0, and
    // frame 59 has frame 30's, which is 6 * 30 = 180.
    EXPECT_EQ(At(result, 29), 0);
    EXPECT_NEAR(At(result, 59), 180, 1);
    for (const std::uint32_t beat : {1u, 2u, 3u}) {
        // The frames on both sides of a beat show that the gate switches exactly there: silence
        // ends at beat 2 and begins at beats 1 and 3.
        EXPECT_EQ(At(result, beat * kBeat - 1) == 0, beat == 2);
        EXPECT_EQ(At(result, beat * kBeat) == 0, beat != 2);
    }
}

TEST_F(TrackEffects, SideChainDucksOnceAPeriodAndFollowsTheTempo) {
    fx->SetSideChain(0, 0, {100, 1, 100, 100, 100});
    // From one second on a beat lasts twice as long, and the ducking period with it.
    timeline.tempo.tempoList.push_back({kSecond, 60});
    const WavePtr result = RenderFx(Level(10000));
    EXPECT_NEAR(At(result, kBeat / 10), 6000, 5);
    EXPECT_EQ(At(result, kBeat + kBeat / 3), 0);
    // Three quarters of the way through a period the level is half of 12,000, both at 375 ms of
    // the short period and at 750 ms of the long one.
    EXPECT_NEAR(At(result, kBeat * 3 / 4), 6000, 5);
    EXPECT_NEAR(At(result, kSecond + kSecond * 3 / 4), 6000, 5);
}

TEST_F(TrackEffects, ATapeStopFallsSilentAndARestartRejoinsTheTrack) {
    fx->SetTapeScratch(0, 0, {100, 2, 1});
    const WavePtr stopped = RenderFx(Level(10000));
    // The stop takes two beats, 44,100 frames, and ends on a multiple of 512: 86 * 512 is 44,032.
    // The frame before that still sounds.
    EXPECT_GT(At(stopped, 86 * 512 - 1), 0);
    EXPECT_EQ(Amplitude(stopped, 86 * 512, kBeat), 0);

    fx->SetTapeScratch2(0, 0, {100, 2, 1, 2, 1});
    timeline.fxListA = {{0, 2 * kSecond, 0, 0, kFirstFx}};
    const auto versions = Render(Sine(440));
    // At full speed 440 Hz crosses 55 times in this eighth of a second, so fewer than 35 means
    // that the tape has slowed down.
    EXPECT_LT(RisingCrossings(versions[kFxA], kBeat / 2, kBeat / 4), 35);
    EXPECT_EQ(Amplitude(versions[kFxA], kBeat, kBeat - 512), 0);
    // Version B has no segment, so it is the boosted track that the restarted tape must match
    // sample for sample.
    EXPECT_TRUE(Same(versions[kFxA], versions[kFxB], 3 * kBeat, kSecond));
}

TEST_F(TrackEffects, AFlangerAtRestIsAComb) {
    fx->SetFlanger(0, 0, {50, 1, 0, 100, 0});
    // The delayed copy is an odd number of half cycles off at 500 Hz and cancels the tone. At 1000
    // Hz that makes whole cycles, and the two halves of the mix add up again.
    EXPECT_LT(Amplitude(RenderFx(Sine(500)), kBeat, kBeat), 600);
    EXPECT_GT(Amplitude(RenderFx(Sine(1000)), kBeat, kBeat), 11000);
}

TEST_F(TrackEffects, PitchShiftersTransposeAtTheSameLength) {
    for (const float semitones : {12.0f, -12.0f, 7.0f}) {
        // Twelve semitones double the frequency: 440, 110 and about 330 crossings in the second
        // that is counted.
        const double expected = 220 * std::exp2(semitones / 12);
        fx->SetPitchShifter(0, 0, {100, semitones});
        // Grains join with a jump in phase, which adds a crossing now and then.
        EXPECT_NEAR(RisingCrossings(RenderFx(Sine(220)), kBeat, kSecond), expected, 40) << semitones;
        fx->SetPitchShifterPG(0, 0, {100, semitones, 1});
        EXPECT_NEAR(RisingCrossings(RenderFx(Sine(220)), kBeat, kSecond), expected, expected / 50) << semitones;
    }
}

TEST_F(TrackEffects, TheKitKeepsOnsetsInTime) {
    const auto burst = [](int i) { return i >= 60000 && i < 64000 ? 15000 * std::sin(i * 0.1) : 0; };
    const WavePtr wave = MakeWave(burst, true);
    fx->SetPitchShifterPG(0, 0, {100, 5, 1});
    // The third parameter is the speed. At 1 the burst stays at frame 60,000 whatever the pitch,
    // here within 5 ms.
    EXPECT_NEAR(Onset(RenderFx(wave, 10000), 0), 60000, kSecond * 0.005);
    fx->SetPitchShifterPG(0, 0, {100, 0, 2});
    // At speed 2 the 50,000 frames between the segment's start and the burst take half as long:
    // 10,000 + 25,000.
    EXPECT_NEAR(Onset(RenderFx(wave, 10000), 0), 35000, kSecond * 0.02);
    fx->SetPitchShifterPG(0, 0, {50, 0, -1});
    // The burst would begin at 60,000, inside this range. With a negative speed neither it nor the
    // dry half of the mix may be heard.
    EXPECT_EQ(Amplitude(RenderFx(wave, 10000), 10000, kSecond + kBeat), 0);
}

TEST_F(TrackEffects, AKnobFilterAtItsEndSitsAtItsCornerFrequency) {
    // At its corner a second-order filter has the gain q.
    const double expected = 12000 * 0.7 * (1 - 0.04 * 0.7);
    fx->SetTabLowPass(0, {100, 400, 18000, 0.7f});
    fx->SetTabHighPass(1, {100, 40, 400, 0.7f});
    // A knob at 127 puts both filters at 400 Hz, the low-pass in the first second and the
    // high-pass in the next.
    timeline.tabList = {{0, kSecond, 127, 127, kFirstTab}, {kSecond, 2 * kSecond, 127, 127, kFirstTab + 1}};
    const WavePtr corner = Render(Sine(400))[kKnob];
    EXPECT_NEAR(Amplitude(corner, kBeat, kBeat / 2), expected, 80);
    EXPECT_NEAR(Amplitude(corner, 3 * kBeat, kBeat / 2), expected, 80);
    const WavePtr high = Render(Sine(4000))[kKnob];
    // 4000 Hz is ten times the corner, where a second-order low-pass leaves about a hundredth,
    // some 120 of 12,000. The high-pass lets it through.
    EXPECT_LT(Amplitude(high, kBeat, kBeat / 2), 200);
    EXPECT_GT(Amplitude(high, 3 * kBeat, kBeat / 2), 11000);
}

TEST_F(TrackEffects, AFilterSlammedOpenRingsBrieflyAndSettles) {
    // A high-pass that jumps from 5 kHz to 42 Hz and back under a tone of 200 Hz, which it then passes at the
    // versions' level (12,000): the jump overshoots that level by a bounded amount and dies away within a beat.
    fx->SetTabHighPass(0, {100, 40, 5000, 0.7f});
    timeline.tabList = {{0, kSecond, 127, 127, kFirstTab},
                        {kSecond, 2 * kSecond, 1, 1, kFirstTab},
                        {2 * kSecond, 3 * kSecond, 127, 127, kFirstTab}};
    const WavePtr result = Render(Sine(200))[kKnob];
    int loudest = 0;
    // Starts after the first filter has settled and runs half a second past the last segment, so
    // the two jumps and the filter's end are all covered.
    for (std::uint32_t frame = kBeat; frame < 3 * kSecond + kBeat; ++frame)
        loudest = std::max(loudest, std::abs(At(result, frame)));
    EXPECT_LT(loudest, 24000);
    EXPECT_NEAR(Amplitude(result, kSecond + kBeat, kBeat / 2), 12000 * (1 - 0.04 * 0.7), 150);
}

TEST_F(TrackEffects, AWobblerSwitchesItsCutoffEachHalfPeriod) {
    fx->SetWobbler(0, 0, {FilterType::LowPass, WobblerShape::Square, 100, 16000, 200, 1, 0.7f});
    const WavePtr result = RenderFx(Sine(2000));
    // The cutoff is 200 Hz in the first half of the beat and 16,000 Hz in the second. Both
    // measurements begin 2000 frames after a switch, to skip its ringing, and end before the next
    // one.
    EXPECT_LT(Amplitude(result, kBeat + 2000, 6000), 200);
    EXPECT_GT(Amplitude(result, kBeat + kBeat / 2 + 2000, 6000), 11000);
}

TEST_F(TrackEffects, AKnobDrivesTheAssignedParameterOnlyInTheKnobVersions) {
    // The empty pattern keeps the gate shut, so what is heard is the dry part, and the level shows
    // how far the mix has moved.
    fx->SetTranceGater(0, 0, {100, 1, 4, {}});
    // Sweeps target 1 from 0 to 100 along with the knob. The list holds two entries per effect.
    fx->SetTabParamAssigns(std::vector<TabParamAssign>{{1, 0, 100}, {}});
    fx->FinalizeEffects();
    timeline.fxListA = {{0, kSecond, 0, 0, kFirstFx}};
    timeline.knobFxList = {{2 * kSecond, 3 * kSecond, 0, 0, kFirstFx}};
    timeline.tabList = {{0, kSecond, 0, 127, kFirstTab}, {2 * kSecond, 3 * kSecond, 127, 0, kFirstTab}};
    const auto versions = Render(Level(10000));
    EXPECT_EQ(At(versions[kFxA], kSecond / 4), 0);
    // A quarter of the way up the knob has the mix at about 25, which leaves three quarters of
    // 12,000. Without the knob the mix stays at 100 and version A is silent.
    EXPECT_NEAR(At(versions[kFxAWithKnob], kSecond / 4), 9000, 150);
    EXPECT_EQ(At(versions[kKnob], kSecond / 4), 12000);
    for (const TrackVersion version : {kKnob, kFxAWithKnob, kFxBWithKnob})
        EXPECT_NEAR(At(versions[version], 2 * kSecond + kSecond / 4), 3000, 150);

    const WavePtr mix = fx->GenerateMixdown(Level(10000), nullptr, timeline);
    EXPECT_EQ(mix->GetFrameCount(), kLength);
    // The mixdown has no padding and no boost: three quarters of 10,000, where the version above
    // had 9000.
    EXPECT_NEAR(At(mix, kSecond / 4), 7500, 150);
    // Segment A ended before this position and is left out, so frame 100 is the track's level and
    // not the gate's silence.
    EXPECT_EQ(At(fx->GenerateFromEventList(Level(10000), nullptr, timeline, kSecond + 1)[kFxA], 100), 12000);
}

TEST_F(TrackEffects, EveryEffectSurvivesWildValuesUnderEveryKnobTarget) {
    const WavePtr wave = Sine(300);
    for (const float v : {0.0f, -1e30f, 1e30f, NAN}) {
        // 1e30 can't be converted to an integer, so the extremes are picked by sign. NaN fails
        // both comparisons and gives 0.
        const auto n = static_cast<std::uint32_t>(v > 0 ? 0x7fffffff : v < 0 ? 0xffffffff : 0);
        int id = 0;
        fx->ClearEffects();
        fx->SetBitCrusher(id++, 0, {100, static_cast<int>(n)});
        fx->SetShortRepeat(id++, 0, {n, 100, v, v, v, v});
        // Holds the last value at 2 or less, but a NaN passes through std::min unchanged because
        // the comparison with it is false.
        fx->SetShortRepeat2(id++, 0, {{n, 100, v, v, v, v}, std::min(v, 2.0f)});
        fx->SetTranceGater(id++, 0, {100, n, v});
        fx->SetFlanger(id++, 0, {100, v, v, n, v});
        fx->SetTapeScratch(id++, 0, {100, v, v});
        fx->SetTapeScratch2(id++, 0, {100, v, v, v, v});
        fx->SetSideChain(id++, 0, {100, v, n, n, n});
        fx->SetWobbler(id++, 0, {FilterType{n}, WobblerShape::Sine, 100, v, v, v, v});
        fx->SetPitchShifter(id++, 0, {100, v});
        fx->SetLowPassFilter(id++, 0, {100, v, v, v});
        fx->SetHighPassFilter(id++, 0, {100, v, v, v});
        fx->SetPitchShifterPG(id++, 0, {v, v, v});
        // An open low-pass that lets the 300 Hz tone of the check below pass almost untouched.
        fx->SetTabLowPass(0, {100, 20000, 20000, 0.1f});
        fx->FinalizeEffects();
        timeline.fxListA.clear();
        // The thirteen segments end at frame 52,000, well before the clean stretch that starts at
        // two seconds.
        for (int i = 0; i < id; ++i)
            timeline.fxListA.push_back({i * 4000u, (i + 1) * 4000u, 0, 127, kFirstFx + i});
        timeline.tabList = {{0, id * 4000u, 0, 127, kFirstTab + 1}, {2 * kSecond, 3 * kSecond, 0, 0, kFirstTab}};
        for (std::uint32_t target = 1; target <= 7; ++target) {
            fx->SetTabParamAssigns(std::vector<TabParamAssign>(2 * id, {target, 1, v}));
            // Measured in the later segment, where nothing wild is set: a NaN or a huge value left
            // behind in the filter would spoil this tone.
            EXPECT_GT(Amplitude(Render(wave)[kKnob], 2 * kSecond + kBeat, 4000), 11000) << v << ' ' << target;
        }
    }
}

TEST_F(TrackEffects, TheSongsOwnEffectComesFromItsWaveAsFarAsThatGoes) {
    // This adds the song's own effect behind those that were set. None were, so it becomes number
    // 0, the one that kFirstFx names.
    fx->FinalizeEffects();
    timeline.fxListB = {{100, 33 * kSecond, 0, 0, kFirstFx}};
    const WavePtr result = Render(Level(1000), MakeWave([](int) { return 77; }, false, kSecond))[kFxB];
    EXPECT_EQ(At(result, 99), 1200);
    // The song's wave replaces the track from the segment's first frame, without the boost: 77 and
    // not 92. It lasts one second, far less than the segment.
    EXPECT_EQ(At(result, 100), 77);
}

TEST(StockEffects, AreListedAndPreviewed) {
    const auto generator = CreateTrackEffectGenerator();
    EXPECT_THAT(generator->DumpEffects(), testing::HasSubstr("\n3:6FLANGER,75,2,0.5,90,2:0NONE,0\n"));

    const WavePtr wave = MakeWave([](int i) { return i % 777 * 10; }, true, kSecond);
    const std::uint32_t positions[] = {0, kBeat};
    const auto previews = generator->GeneratePreviews(wave, nullptr, {{{0, 240}}, {{0, 4, 4}}}, positions);
    ASSERT_EQ(previews.size(), 14u);
    // The first and last previews are the very wave passed in, not copies of it. Those between are
    // each compared with the one before, so two neighbours that sound alike would be caught.
    EXPECT_EQ(previews.front(), wave);
    EXPECT_EQ(previews.back(), wave);
    for (int i = 2; i <= 12; ++i)
        EXPECT_FALSE(Same(previews[i], previews[i - 1], 0, kSecond)) << i;

    generator->ClearEffects();
    generator->FinalizeEffects();
    EXPECT_THAT(generator->DumpEffects(),
                testing::StartsWith("-1:1CHANGETRACK,-1:0NONE,0\n0:15ORIGINALEFFECT0:-1ERROR-1\n"));
}

TEST(StockEffects, RenderEveryVersionOfATrackAsTheyAlwaysHave) {
    const auto generator = CreateTrackEffectGenerator();
    generator->FinalizeEffects();
    constexpr std::uint32_t kHalf = kSecond / 2;
    constexpr std::uint32_t kTab = 1;
    constexpr std::uint32_t kDrivingTab = 5 + kTab;
    constexpr std::uint32_t kSongEffect = 13 + kFirstFx;
    const WavePtr track =
        MakeWave([](int i) { return 9000 * std::sin(i * 0.031) + 3 * (i % 4000) - 6000; }, true, 8 * kSecond);
    // Five seconds are enough for the song's effect, whose segment runs from 3.5 to 4.5 s.
    const WavePtr extra = MakeWave([](int i) { return 5000 * std::sin(i * 0.007); }, true, 5 * kSecond);
    EffectTimeline timeline{.fxListA = {{kHalf, 3 * kHalf, 0, 0, 3 + kFirstFx},
                                        {4 * kHalf, 6 * kHalf, 0, 0, 7 + kFirstFx},
                                        {7 * kHalf, 9 * kHalf, 0, 0, kSongEffect},
                                        {10 * kHalf, 12 * kHalf, 0, 0, 5 + kFirstFx}},
                            .fxListB = {{kHalf / 2, 2 * kHalf, 0, 0, 0 + kFirstFx},
                                        {3 * kHalf, 5 * kHalf, 0, 0, 9 + kFirstFx},
                                        {8 * kHalf, 10 * kHalf, 0, 0, 11 + kFirstFx},
                                        {12 * kHalf, 14 * kHalf, 0, 0, 12 + kFirstFx}},
                            .tabList = {{3 * kHalf / 2, 5 * kHalf / 2, 0, 127, 0 + kTab},
                                        {22 * kSecond / 10, 28 * kSecond / 10, 127, 0, kDrivingTab},
                                        {42 * kSecond / 10, 48 * kSecond / 10, 30, 100, 2 + kTab},
                                        {11 * kHalf, 13 * kHalf, 0, 127, kDrivingTab}},
                            .knobFxList = {{52 * kSecond / 10, 62 * kSecond / 10, 0, 0, 10 + kFirstFx},
                                           {14 * kHalf, 15 * kHalf, 0, 0, 8 + kFirstFx}},
                            .tempo = {{{0, 120}, {5 * kSecond, 150}}, {{0, 4, 4}}}};
    // Each version's samples by FNV-1a, as the versions came when each was a whole wave of its own.
    constexpr std::uint64_t kExpected[] = {4524366323792001223ull, 4172033625261871144ull,  11595345214955499497ull,
                                           5941132787109896235ull, 13034844768422068147ull, 14632099147142137297ull};
    const auto versions = generator->Generate(track, extra, timeline);
    ASSERT_EQ(versions.size(), std::size(kExpected));
    for (std::size_t v = 0; v < versions.size(); ++v) {
        const std::vector<std::int16_t> samples = QZSoundLib2017::CopySamples(*versions[v]);
        // 8 s of track and 30 s of padding, two samples to a frame.
        EXPECT_EQ(samples.size(), 2 * 38 * kSecond) << v;
        std::uint64_t hash = 14695981039346656037ull;
        // Takes 16 bits a step, not a byte, and the cast to unsigned keeps a negative sample from
        // setting the upper bits. The numbers above hold for this way of hashing, and one changed
        // sample is enough to miss them.
        for (const std::int16_t sample : samples)
            hash = (hash ^ static_cast<std::uint16_t>(sample)) * 1099511628211ull;
        EXPECT_EQ(hash, kExpected[v]) << v;
        // Only where the effects sound, about half of the 8 s track, and none of the plain one.
        const auto& held = dynamic_cast<const QZSoundLib2017::PatchedWave&>(*versions[v]);
        // Counted in samples: at most 6 of the 38 s may be a version's own, and the plain version
        // must own none.
        EXPECT_LE(held.GetOwnSampleCount(), v == kPlain ? 0 : 2 * 6 * kSecond) << v;
    }
}

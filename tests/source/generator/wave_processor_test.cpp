/*
 * Renders short synthetic sounds through RenderWaveEvents and checks the samples that come out.
 * MakeSound builds a stereo wave from a function, OnePart files it under "src", and Event asks for
 * a stretch of it by that same name. Both the source and the output run on SecondBeats, so
 * positions in beats are also seconds, and frame numbers follow by multiplying with kRate. Left,
 * Rms, LoudSpan and ZeroCrossingHertz then measure level, extent and pitch, since a stretched or
 * filtered sound cannot be compared sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "generator/render/wave_processor.h"

namespace AutoDj::WaveProcessor {
namespace {

using TrackGenerator::WaveEvent;
using TrackGenerator::WaveFilter;

constexpr int kRate = 44100;
constexpr float kPi = std::numbers::pi_v<float>;

/// One beat is one second, so that a beat converts to frames without rounding surprises.
std::shared_ptr<const TrackPositionProvider> SecondBeats() {
    return std::make_shared<const TrackPositionProvider>(TempoPoints{{0.0f, 0.0f, 60.0f, 4, 4}});
}

// Samples run from -1 to 1, and 1 becomes 32767, the largest 16-bit value. Both channels get the
// same value, which is why the measuring helpers need to read only one.
QZSoundLib2017::WavePtr MakeSound(int frames, const std::function<float(int)>& sample) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const auto value = static_cast<std::int16_t>(std::lround(sample(i) * 32767.0f));
        samples.push_back(value);
        samples.push_back(value);
    }
    return QZSoundLib2017::CreateWaveFromSamples(kRate, 2, samples);
}

std::function<float(int)> Sine(float hertz, float amplitude) {
    return [=](int i) { return amplitude * std::sin(2.0f * kPi * hertz * static_cast<float>(i) / kRate); };
}

// The part is the first in its list, and "src" must match the name that Event writes.
SourceParts OnePart(const QZSoundLib2017::WavePtr& wave) {
    return {{"src", {TrackData::Create(wave, *SecondBeats())}}};
}

// All three numbers are in beats. Speed, pitch, gain and filter keep their defaults, so that each
// test sets only what it is about.
WaveEvent Event(float position, float sourcePosition, float length) {
    WaveEvent event;
    event.position = position;
    event.waveName = "src";
    event.sourcePosition = sourcePosition;
    event.length = length;
    return event;
}

// Samples are interleaved, left before right, so frame n begins at index 2n. Dividing by 32767
// undoes the scaling in MakeSound.
float Left(const QZSoundLib2017::WaveBuffer& wave, std::size_t frame) {
    return static_cast<float>(wave.GetSamples()[frame * 2]) / 32767.0f;
}

// The end is exclusive and must lie past the first frame, as the sum is divided by their distance.
float Rms(const QZSoundLib2017::WaveBuffer& wave, std::size_t first, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = first; i < end; ++i)
        sum += Left(wave, i) * Left(wave, i);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - first)));
}

/// Frames of the loud part: from the first to the last sample above the threshold.
std::pair<std::size_t, std::size_t> LoudSpan(const QZSoundLib2017::WaveBuffer& wave, float threshold) {
    // A wave with nothing above the threshold gives its frame count and 0, a span that ends before
    // it begins.
    std::size_t first = wave.GetFrameCount(), last = 0;
    for (std::size_t i = 0; i < wave.GetFrameCount(); ++i)
        if (std::abs(Left(wave, i)) > threshold) {
            first = std::min(first, i);
            last = i;
        }
    return {first, last};
}

// A tone changes sign twice in each cycle: 440 crossings within half a second are 220 cycles, or
// 440 Hz. The stretch must hold the tone alone, because silence in it would lower the result.
float ZeroCrossingHertz(const QZSoundLib2017::WaveBuffer& wave, std::size_t first, std::size_t end) {
    int crossings = 0;
    for (std::size_t i = first + 1; i < end; ++i)
        if ((Left(wave, i - 1) < 0.0f) != (Left(wave, i) < 0.0f))
            ++crossings;
    return static_cast<float>(crossings) / 2.0f / (static_cast<float>(end - first) / kRate);
}

TEST(WaveRendering, NoEventsGiveTenSecondsOfSilence) {
    const auto wave = RenderWaveEvents({}, {}, SecondBeats());
    ASSERT_NE(wave, nullptr);
    // Ten seconds at 44100 frames each. Without an event there is no end to add 16 beats to.
    EXPECT_EQ(wave->GetFrameCount(), 441000u);
    EXPECT_EQ(wave->GetFormat().bitsPerSample, 16);
    EXPECT_TRUE(
        std::all_of(wave->GetSamples().begin(), wave->GetSamples().end(), [](std::int16_t s) { return s == 0; }));
}

TEST(WaveRendering, CopiesAnUnstretchedPhraseInPlace) {
    const auto source = MakeSound(3 * kRate, Sine(440.0f, 0.1f));
    const auto wave = RenderWaveEvents(OnePart(source), {Event(1.0f, 2.0f, 1.0f)}, SecondBeats());
    ASSERT_NE(wave, nullptr);
    // 16 beats past the end of the event, plus ten seconds.
    EXPECT_EQ(wave->GetFrameCount(), 18u * kRate + 441000u);
    // The event takes the source from second 2 and puts it at second 1, so output frame 44100 + n
    // must equal source frame 88200 + n exactly, not just nearly.
    for (const std::size_t frame : {100u, 5000u, 30000u})
        EXPECT_EQ(wave->GetSamples()[(kRate + frame) * 2], source->GetSamples()[(2 * kRate + frame) * 2]) << frame;
    // A few frames outside either edge must be silent: nothing of the source leaks past the second
    // that was asked for.
    EXPECT_EQ(wave->GetSamples()[(kRate - 4) * 2], 0);
    EXPECT_EQ(wave->GetSamples()[(2 * kRate + 4) * 2], 0);
}

// A phrase longer than the blocks in which the floats are converted is copied sample for sample across them.
TEST(WaveRendering, ALongPhraseIsCopiedWholeAcrossTheConvertedBlocks) {
    const auto source = MakeSound(6 * kRate, Sine(440.0f, 0.1f));
    const auto wave = RenderWaveEvents(OnePart(source), {Event(1.0f, 1.0f, 4.0f)}, SecondBeats());
    ASSERT_NE(wave, nullptr);
    const auto written = wave->GetSamples().subspan(kRate * 2, 4 * kRate * 2);
    const auto expected = source->GetSamples().subspan(kRate * 2, 4 * kRate * 2);
    // 1024 frames of two channels. That much is left out of the comparison at both ends of the
    // phrase, and everything between must match exactly.
    constexpr std::size_t kRampSamples = 2 * 1024;
    EXPECT_TRUE(std::ranges::equal(written.subspan(kRampSamples, written.size() - 2 * kRampSamples),
                                   expected.subspan(kRampSamples, expected.size() - 2 * kRampSamples)));
}

// The event's length counts beats of the source: 2 beats at double speed sound for one second, so
// the last loud frame is expected near 44100.
TEST(WaveRendering, DoubleSpeedHalvesAPhraseAtTheSamePitch) {
    // Half a second of silence, then a tone: twice as fast, the tone starts after a quarter of a second.
    const auto source = MakeSound(2 * kRate, [](int i) { return i < kRate / 2 ? 0.0f : Sine(440.0f, 0.25f)(i); });
    WaveEvent event = Event(0.0f, 0.0f, 2.0f);
    event.speed = {2.0f, 2.0f};
    const auto wave = RenderWaveEvents(OnePart(source), {event}, SecondBeats());
    ASSERT_NE(wave, nullptr);
    const auto [onset, last] = LoudSpan(*wave, 0.05f);
    EXPECT_NEAR(static_cast<double>(onset), kRate / 4.0, kRate * 0.02);
    EXPECT_NEAR(static_cast<double>(last), kRate * 1.0, kRate * 0.03);
    // Measured from 0.4 to 0.9 seconds, well inside the tone, which sounds from about 0.25 to 1.
    // Plain resampling would give 880 Hz here.
    EXPECT_NEAR(ZeroCrossingHertz(*wave, kRate * 4 / 10, kRate * 9 / 10), 440.0f, 440.0f * 0.02f);
}

TEST(WaveRendering, TwoRendersAreTheSameToTheByte) {
    const auto source = MakeSound(4 * kRate, Sine(440.0f, 0.25f));
    Utility::Collection<WaveEvent> events;
    for (int i = 0; i < 6; ++i) {
        // Events start half a second apart and last longer than that even when sped up, so
        // neighbours overlap and are mixed. Stretching and both filters take part as well.
        WaveEvent event = Event(static_cast<float>(i) * 0.5f, static_cast<float>(i) * 0.25f, 1.0f);
        event.speed = {1.0f + 0.1f * static_cast<float>(i), 1.2f};
        event.filter = i % 2 ? WaveFilter::LowCut : WaveFilter::Body;
        events.push_back(event);
    }
    const auto first = RenderWaveEvents(OnePart(source), events, SecondBeats());
    const auto second = RenderWaveEvents(OnePart(source), events, SecondBeats());
    // The comparison below reads as many bytes of the second render as the first has, so unequal
    // sizes must end the test here.
    ASSERT_EQ(first->GetDataSize(), second->GetDataSize());
    EXPECT_TRUE(std::equal(first->GetData().begin(), first->GetData().end(), second->GetData().begin()));
}

TEST(WaveRendering, APitchShiftKeepsTheLength) {
    const auto source = MakeSound(2 * kRate, Sine(440.0f, 0.25f));
    WaveEvent event = Event(0.0f, 0.0f, 1.0f);
    // Twelve semitones are an octave, which doubles 440 Hz to 880 Hz while the phrase still ends
    // after one second.
    event.pitch = {12.0f, 12.0f};
    const auto wave = RenderWaveEvents(OnePart(source), {event}, SecondBeats());
    const auto [onset, last] = LoudSpan(*wave, 0.05f);
    EXPECT_LT(onset, static_cast<std::size_t>(kRate / 50));
    EXPECT_NEAR(static_cast<double>(last), kRate, kRate * 0.03);
    EXPECT_NEAR(ZeroCrossingHertz(*wave, kRate / 5, kRate * 4 / 5), 880.0f, 880.0f * 0.02f);
}

TEST(WaveRendering, AGainRampStepsEvery512Frames) {
    const auto source = MakeSound(kRate, [](int) { return 0.1f; });
    // The division may round down, and the product with the rate would then fall short of 2048
    // frames. Stepping to the next float until it does not keeps the event at four whole blocks of
    // 512.
    float end = 2048.0f / kRate;
    while (end * static_cast<float>(kRate) < 2048.0f)
        end = std::nextafter(end, 1.0f);
    WaveEvent event = Event(0.0f, 0.0f, end);
    event.gain = {1.0f, 0.0f};
    const auto wave = RenderWaveEvents(OnePart(source), {event}, SecondBeats());
    // Each block holds the gain of its start: 1, 0.75, 0.5 and 0.25 of the source's 0.1. Checking
    // the first and last frame of a block shows that the level steps rather than slides.
    const float levels[] = {0.1f, 0.075f, 0.05f, 0.025f};
    for (std::size_t block = 0; block < 4; ++block) {
        EXPECT_NEAR(Left(*wave, block * 512), levels[block], 1e-4f) << block;
        EXPECT_NEAR(Left(*wave, block * 512 + 511), levels[block], 1e-4f) << block;
    }
    EXPECT_EQ(Left(*wave, 2048), 0.0f);
}

TEST(WaveRendering, TheLowCutRemovesTheBass) {
    const auto bass = MakeSound(2 * kRate, Sine(50.0f, 0.2f));
    const auto treble = MakeSound(2 * kRate, Sine(2000.0f, 0.2f));
    for (const bool low : {true, false}) {
        WaveEvent event = Event(0.0f, 0.0f, 2.0f);
        event.filter = WaveFilter::LowCut;
        const auto wave = RenderWaveEvents(OnePart(low ? bass : treble), {event}, SecondBeats());
        // A sine's RMS is its amplitude divided by the square root of 2, so an untouched tone
        // gives 1. Only the middle second is measured, away from the filter's start and the
        // phrase's end.
        const float ratio = Rms(*wave, kRate / 2, kRate * 3 / 2) / (0.2f / std::sqrt(2.0f));
        if (low)
            EXPECT_LT(ratio, 0.1f);
        else
            EXPECT_GT(ratio, 0.8f);
    }
}

TEST(WaveRendering, RendersOnlyTheRangeAsked) {
    const auto source = MakeSound(20 * kRate, [](int) { return 0.1f; });
    const auto wave = RenderWaveEvents(OnePart(source), {Event(4.0f, 0.0f, 8.0f), Event(16.0f, 0.0f, 2.0f)},
                                       SecondBeats(), {8.0f, 16.0f});
    // The first event covers beats 4 to 12, but the range begins at 8: second 7 is silent and
    // second 9 sounds. The second event starts at 16, where the range ends, and is left out.
    EXPECT_EQ(Left(*wave, 7 * kRate), 0.0f);
    EXPECT_NEAR(Left(*wave, 9 * kRate), 0.1f, 1e-4f);
    EXPECT_EQ(Left(*wave, 17 * kRate), 0.0f);
}

TEST(WaveRendering, SkipsWhatItCannotRead) {
    std::vector<std::int16_t> mono(kRate, 3000);
    // "src" exists but its only part is null, and "mono" has one channel. The three events at the
    // end meet a null part, a mono wave and a negative part index.
    const SourceParts sources = {
        {"mono", {TrackData::Create(QZSoundLib2017::CreateWaveFromSamples(kRate, 1, mono), *SecondBeats())}},
        {"src", {nullptr}}};
    WaveEvent missing = Event(0.0f, 0.0f, 1.0f);
    WaveEvent monoEvent = missing;
    monoEvent.waveName = "mono";
    WaveEvent negative = missing;
    negative.partIndex = -1;
    const SourceParts stereo = OnePart(MakeSound(kRate, [](int) { return 0.1f; }));
    std::vector<WaveEvent> unusable;
    // The last speed is positive and finite, yet one beat at 1e-30 would last 1e30 seconds. These
    // events read a good stereo source, so that only the speed can be why they are silent.
    for (const float speed : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf(""), 1e-30f}) {
        WaveEvent event = Event(0.0f, 0.0f, 1.0f);
        event.speed = {speed, speed};
        unusable.push_back(event);
    }
    for (const WaveEvent& event : unusable) {
        const auto still = RenderWaveEvents(stereo, {event}, SecondBeats());
        ASSERT_NE(still, nullptr);
        EXPECT_TRUE(std::all_of(still->GetSamples().begin(), still->GetSamples().end(), [](std::int16_t s) {
            return s == 0;
        })) << event.speed.first;
    }

    const auto wave = RenderWaveEvents(sources, {missing, monoEvent, negative}, SecondBeats());
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(
        std::all_of(wave->GetSamples().begin(), wave->GetSamples().end(), [](std::int16_t s) { return s == 0; }));

    // Beat 100,000,000 would need more than 4 trillion frames: such a render gives null, not the
    // silence that a skipped event leaves.
    EXPECT_EQ(RenderWaveEvents({}, {Event(1.0e8f, 0.0f, 1.0f)}, SecondBeats()), nullptr);
}

}  // namespace
}  // namespace AutoDj::WaveProcessor

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sound/voice/pcm_feeder.h"
#include "sound/wave/effect_source.h"
#include "sound/wave/patched_wave.h"
#include "sound/wave/phase_gear_driver.h"
#include "sound/wave/spliced_wave.h"
#include "sound/wave/wave_decoding.h"
#include "tests/support/sound_rig.h"

namespace {

using namespace QZSoundLib2017;
using namespace std::string_literals;
using testing::ElementsAre;

WavePtr Decode(const std::string& image) {
    return DecodeRiffWithAcm(std::as_bytes(std::span(image)));
}

/// With another chunk before "data".
std::string WaveWithChunk(const std::string& chunk) {
    std::string image = test::MakeWavFile({1, 2});
    image.insert(image.find("data"), chunk);
    image[4] = static_cast<char>(image.size() - 8);
    return image;
}

TEST(Wave, IsAlignedAndIsItsOwnFileImage) {
    EXPECT_EQ(CreateWave(44100, 16, 2, 0)->GetImageSize(), 46u);
    const WavePtr wave = CreateWave(22050, 16, 1, 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wave->GetData().data()) % 16, 0u);
    wave->GetSamples()[1] = -5;

    const WavePtr copy = DecodeRiffWithAcm(wave->GetImage());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFormat(), wave->GetFormat());
    EXPECT_THAT(std::vector(copy->GetSamples().begin(), copy->GetSamples().end()), ElementsAre(0, -5, 0));
}

/// The pages of a block that are held in memory.
std::size_t ResidentPages(std::span<const std::byte> block) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block.data()) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(block.data() + block.size());
    std::vector<unsigned char> held((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, held.data()) != 0)
        return 0;
    return static_cast<std::size_t>(std::ranges::count_if(held, [](unsigned char flags) { return flags & 1; }));
}

// The driver starts the game with a heap that asks for huge pages, each handed out whole at its first touch: a wave
// that is to be written only in runs (a render from a point in a track) still holds only the pages of its header and
// its runs. The heap reads what it asks for as the program starts, so the check runs in a program of its own.
TEST(Wave, AWaveWrittenInRunsHoldsOnlyThePagesOfItsRunsWhereTheHeapAsksForHugePages) {
    constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || std::string_view(tunables).find(kHugePages) == std::string_view::npos) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command = "GLIBC_TUNABLES=" + std::string(kHugePages) + " '" + self +
                                    "' '--gtest_filter=Wave.AWaveWrittenInRunsHoldsOnlyThePagesOfItsRuns*' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return;
    }
    constexpr std::size_t kBytes = 32 << 20;
    constexpr std::size_t kRunAt = (9 << 20) + 1000;
    constexpr std::size_t kRunSamples = 64 << 10;
    const WaveFormat format = audio::MakePlainFormat(WaveTag::Pcm, 44100, 16, 2);
    WaveDataImpl wave(format, kBytes, {}, WaveWriting::Runs);
    const std::span<std::int16_t> run = wave.GetSamples().subspan(kRunAt, kRunSamples);
    std::ranges::fill(run, std::int16_t{7});

    const std::size_t runPages = kRunSamples * sizeof(std::int16_t) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    EXPECT_LE(ResidentPages(wave.GetImage()), runPages + 4);
    EXPECT_EQ(wave.GetSamples()[kRunAt - 1], 0);
    EXPECT_EQ(wave.GetSamples()[kRunAt + kRunSamples - 1], 7);
}

TEST(Wave, RiffWalkTakesOddChunksPaddedOrNot) {
    EXPECT_TRUE(Decode(WaveWithChunk("LIST\2\0\0\0ab"s)));
    EXPECT_TRUE(Decode(WaveWithChunk("LIST\3\0\0\0abc"s)));
    EXPECT_TRUE(Decode(WaveWithChunk("LIST\3\0\0\0abc\0"s)));
    EXPECT_FALSE(Decode(WaveWithChunk("LIST\xF8\xFF\xFF\xFF"s)));

    const std::string image = test::MakeWavFile({1, 2});
    for (std::size_t size = 0; size < image.size(); ++size)
        EXPECT_FALSE(Decode(image.substr(0, size))) << size;
}

TEST(PatchedWave, KeepsOnlyTheBlocksThatDifferAndPlaysLikeTheWholeWave) {
    constexpr std::size_t kBlock = 2 * PatchedWave::kBlockFrames;
    std::vector<std::int16_t> base(5 * kBlock / 2);
    for (std::size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<std::int16_t>(i % 3000);
    // One sample changed in each of the first two blocks, and a tail of silence past the base with a sound in it.
    std::vector<std::int16_t> whole(4 * kBlock + 6);
    std::ranges::copy(base, whole.begin());
    whole[5] = 17;
    whole[kBlock + 7] = -9;
    whole[3 * kBlock + 1] = 44;
    PatchedWave written(CreateWaveFromSamples(44100, 2, base), whole.size() / 2);
    written.Write(0, whole);
    EXPECT_EQ(written.GetOwnSampleCount(), 5 * kBlock);
    const auto patched = written.CopyDifferences();
    EXPECT_EQ(patched->GetOwnSampleCount(), 3 * kBlock);
    written.Forget();
    EXPECT_EQ(written.GetOwnSampleCount(), 0u);
    EXPECT_EQ(CopySamples(written), CopySamples(PatchedWave(CreateWaveFromSamples(44100, 2, base), whole.size() / 2)));
    EXPECT_EQ(patched->GetFrameCount(), whole.size() / 2);
    EXPECT_EQ(CopySamples(*patched), whole);

    patched->Write(kBlock / 2, std::vector<std::int16_t>(kBlock, 5));
    std::fill_n(whole.begin() + kBlock / 2, kBlock, 5);
    EXPECT_EQ(patched->GetOwnSampleCount(), 3 * kBlock);
    EXPECT_EQ(CopySamples(*patched), whole);
    // What would reach past the end is cut, and a wave of whole blocks reads to its end and no further.
    patched->Write(whole.size() - 2, std::vector<std::int16_t>{7, 8, 9, 10});
    whole.end()[-2] = 7;
    whole.end()[-1] = 8;
    EXPECT_EQ(CopySamples(*patched), whole);
    const PatchedWave blocks(CreateWaveFromSamples(44100, 2, base), 2 * PatchedWave::kBlockFrames);
    EXPECT_EQ(CopySamples(blocks), std::vector(base.begin(), base.begin() + 2 * kBlock));
    EXPECT_TRUE(blocks.GetSampleRun(2 * kBlock).empty());

    // Read in blocks that straddle every kind of run, as a voice reads it.
    PcmFeeder2chFloat fromPieces(patched, 0);
    PcmFeeder2chFloat fromOneBlock(CreateWaveFromSamples(44100, 2, whole), 0);
    std::vector<F32Stereo> got(1000), expected(1000);
    StereoGains gains;
    for (std::size_t read = 1; read != 0;) {
        read = fromPieces.Feed(std::as_writable_bytes(std::span(got)), gains);
        ASSERT_EQ(read, fromOneBlock.Feed(std::as_writable_bytes(std::span(expected)), gains));
        for (std::size_t frame = 0; frame < read / sizeof(F32Stereo); ++frame) {
            ASSERT_EQ(got[frame].left, expected[frame].left) << frame;
            ASSERT_EQ(got[frame].right, expected[frame].right) << frame;
        }
    }
}

TEST(SplicedWave, ReadsEachRenderFromItsPointOnAndSharesWhatCameBefore) {
    const auto render = [](std::size_t frames, std::int16_t value) {
        return CreateWaveFromSamples(44100, 2, std::vector<std::int16_t>(2 * frames, value));
    };
    const auto expected = [](std::initializer_list<std::pair<std::size_t, std::int16_t>> runs) {
        std::vector<std::int16_t> samples;
        for (const auto& [frames, value] : runs)
            samples.insert(samples.end(), 2 * frames, value);
        return samples;
    };
    // A track rendered again from frame 6,000, then from 11,000 and, shorter, from 6,500.
    const WavePtr first = render(10000, 1);
    const auto second = SplicedWave::Splice(first, 2 * 6000, render(12000, 2));
    const auto third = SplicedWave::Splice(second, 2 * 11000, render(11500, 3));
    const auto fourth = SplicedWave::Splice(third, 2 * 6500, render(7000, 4));
    EXPECT_EQ(CopySamples(*second), expected({{6000, 1}, {6000, 2}}));
    EXPECT_EQ(CopySamples(*third), expected({{6000, 1}, {5000, 2}, {500, 3}}));
    EXPECT_EQ(CopySamples(*fourth), expected({{6000, 1}, {500, 2}, {500, 4}}));
    EXPECT_EQ(fourth->GetFrameCount(), 7000u);
    EXPECT_TRUE(fourth->GetSampleRun(2 * 7000).empty());
    // The third keeps the first's stretch, the second's own and its own; the fourth would keep the second's whole
    // render alive for 500 frames of it, so it copies them.
    EXPECT_EQ(third->GetHeldSampleCount(), 2u * (6000 + 6000 + 500));
    EXPECT_EQ(fourth->GetHeldSampleCount(), 2u * (6000 + 500 + 500));

    // The effect renderer's padded and boosted copies read it as they read the same samples in one block.
    const EffectSource pieces = PrepareEffectSource(third, WrapWaveInVector(third));
    const EffectSource block = PrepareEffectSource(CreateWaveFromSamples(44100, 2, CopySamples(*third)), {});
    EXPECT_EQ(CopySamples(*pieces.music), CopySamples(*block.music));
    EXPECT_EQ(CopySamples(*pieces.boostedMusic), CopySamples(*block.boostedMusic));
    EXPECT_EQ(CopySamples(*pieces.extras.at(0)), CopySamples(*block.music));
    EXPECT_EQ(CopySamples(PatchedWave(third, 11500)), CopySamples(*third));
}

TEST(SplicedWave, AForgottenHeadReadsAsSilenceAndHoldsNoneOfThePiecesBeforeIt) {
    const auto render = [](std::size_t frames, std::int16_t value) {
        return CreateWaveFromSamples(44100, 2, std::vector<std::int16_t>(2 * frames, value));
    };
    const auto expected = [](std::initializer_list<std::pair<std::size_t, std::int16_t>> runs) {
        std::vector<std::int16_t> samples;
        for (const auto& [frames, value] : runs)
            samples.insert(samples.end(), 2 * frames, value);
        return samples;
    };
    WavePtr first = render(10000, 1);
    const std::weak_ptr<WaveBuffer> firstHeld = first;
    WavePtr second = SplicedWave::Splice(first, 2 * 6000, render(12000, 2));
    const std::weak_ptr<WaveBuffer> secondHeld = second;
    first.reset();
    const auto third = SplicedWave::Splice(second, 2 * 11000, render(14000, 3));
    second.reset();

    // From half a frame past frame 7,000: the first render lay wholly before it, the second reaches past it.
    const auto forgotten = SplicedWave::ForgetHead(third, 2 * 7000 + 1);
    ASSERT_FALSE(firstHeld.expired());
    EXPECT_EQ(CopySamples(*forgotten), expected({{7000, 0}, {4000, 2}, {3000, 3}}));
    EXPECT_EQ(CountSilentHead(*forgotten), 2u * 7000);
    EXPECT_TRUE(IsSilenceRun(forgotten->GetSampleRun(0)));
    EXPECT_EQ(forgotten->GetHeldSampleCount(), 2u * (6000 + 3000));
    const std::weak_ptr<SplicedWave> thirdHeld = third;
    const WavePtr kept = forgotten;
    EXPECT_EQ(CountSilentHead(*third), 0u);

    // Rendered again from frame 12,000, the track keeps its silence and what it read after it.
    const auto fourth = SplicedWave::Splice(kept, 2 * 12000, render(15000, 4));
    EXPECT_EQ(CopySamples(*fourth), expected({{7000, 0}, {4000, 2}, {1000, 3}, {3000, 4}}));
    EXPECT_EQ(CountSilentHead(*fourth), 2u * 7000);
    // The voice that plays it reads the silence as it reads the same samples in one block.
    PcmFeeder2chFloat fromPieces(fourth, 0);
    PcmFeeder2chFloat fromOneBlock(CreateWaveFromSamples(44100, 2, CopySamples(*fourth)), 0);
    std::vector<F32Stereo> got(15000), want(15000);
    StereoGains gains;
    ASSERT_EQ(fromPieces.Feed(std::as_writable_bytes(std::span(got)), gains),
              fromOneBlock.Feed(std::as_writable_bytes(std::span(want)), gains));
    for (const std::size_t frame : {0, 6999, 7000, 10999, 11000, 14999})
        EXPECT_EQ(got[frame].right, want[frame].right) << frame;

    // A wave in one block forgotten past its middle copies the rest and lets go of the block.
    WavePtr block = render(10000, 5);
    const std::weak_ptr<WaveBuffer> blockHeld = block;
    const auto rest = SplicedWave::ForgetHead(block, 2 * 8000);
    block.reset();
    EXPECT_TRUE(blockHeld.expired());
    EXPECT_EQ(CopySamples(*rest), expected({{8000, 0}, {2000, 5}}));
    EXPECT_EQ(SplicedWave::ForgetHead(rest, 2 * 20000)->GetFrameCount(), 10000u);
    EXPECT_EQ(CountSilentHead(*SplicedWave::ForgetHead(rest, 2 * 20000)), 2u * 10000);
}

TEST(EffectSource, PadsByThirtySecondsAndBoosts) {
    const WavePtr music = CreateWaveFromSamples(44100, 2, test::Samples{30000, -20000, 1001, -30000});
    const EffectSource source = PrepareEffectSource(music, WrapWaveInVector(music));
    EXPECT_EQ(source.sampleCount, 4u + 30 * 44100 * 2);
    const auto start = [](const WavePtr& wave) {
        return std::vector(wave->GetSamples().begin(), wave->GetSamples().begin() + 5);
    };
    EXPECT_THAT(start(source.music), ElementsAre(30000, -20000, 1001, -30000, 0));
    EXPECT_THAT(start(source.boostedMusic), ElementsAre(32767, -24000, 1201, -32768, 0));
    EXPECT_EQ(source.extras.at(0)->GetDataSize(), source.music->GetDataSize());
    EXPECT_TRUE(WrapWaveInVector(nullptr).empty());
    const EffectSource boostedOnly = PrepareEffectSource(music, {}, PaddedMusic::Leave);
    EXPECT_EQ(boostedOnly.music, nullptr);
    EXPECT_EQ(boostedOnly.sampleCount, source.sampleCount);
    EXPECT_EQ(CopySamples(*boostedOnly.boostedMusic), CopySamples(*source.boostedMusic));
}

TEST(EffectSource, SharesTheBoostedHeadOfTheTrackBeforeWhileItLives) {
    const auto render = [](std::size_t frames, std::int16_t value) {
        return CreateWaveFromSamples(44100, 2, std::vector<std::int16_t>(2 * frames, value));
    };
    const auto boosted = [](std::initializer_list<std::pair<std::size_t, std::int16_t>> runs) {
        std::vector<std::int16_t> samples;
        for (const auto& [frames, value] : runs)
            samples.insert(samples.end(), 2 * frames, value);
        samples.resize(samples.size() + 2 * 30 * 44100);
        return samples;
    };
    // A track, then the same rendered again from frame 6,000 while the first still plays.
    const WavePtr first = render(10000, 1000);
    const WavePtr second = SplicedWave::Splice(first, 2 * 6000, render(12000, -20000));
    EffectSource before = PrepareEffectSource(first, {}, PaddedMusic::Leave);
    const EffectSource after = PrepareEffectSource(second, {}, PaddedMusic::Leave);
    EXPECT_EQ(CopySamples(*after.boostedMusic), boosted({{6000, 1200}, {6000, -24000}}));
    EXPECT_EQ(after.sampleCount, 2u * (12000 + 30 * 44100));
    EXPECT_EQ(after.boostedMusic->GetSampleRun(0).data(), before.boostedMusic->GetSamples().data());
    EXPECT_EQ(after.boostedMusic->GetSampleRun(0).size(), 2u * 6000);

    // Rendered once more from frame 8,000, it lends the first's stretch on, though the first copy is gone.
    before = {};
    const EffectSource again = PrepareEffectSource(SplicedWave::Splice(second, 2 * 8000, render(9000, 3000)), {});
    EXPECT_EQ(CopySamples(*again.boostedMusic), boosted({{6000, 1200}, {2000, -24000}, {1000, 3600}}));
    EXPECT_EQ(again.boostedMusic->GetSampleRun(0).data(), after.boostedMusic->GetSampleRun(0).data());

    // A music that shares nothing with the last has a copy in one block of its own.
    const EffectSource other = PrepareEffectSource(render(100, 1000), {});
    EXPECT_EQ(CopySamples(*other.boostedMusic), boosted({{100, 1200}}));
    EXPECT_FALSE(other.boostedMusic->GetSamples().empty());
}

TEST(EffectSource, AMusicSilentFromItsStartIsBoostedSilentThereHoldingNothingOfTheCopiesBefore) {
    const auto render = [](std::size_t frames, std::int16_t value) {
        return CreateWaveFromSamples(44100, 2, std::vector<std::int16_t>(2 * frames, value));
    };
    const auto boosted = [](std::initializer_list<std::pair<std::size_t, std::int16_t>> runs) {
        std::vector<std::int16_t> samples;
        for (const auto& [frames, value] : runs)
            samples.insert(samples.end(), 2 * frames, value);
        samples.resize(samples.size() + 2 * 30 * 44100);
        return samples;
    };
    // A track, the same rendered again from frame 6,000, and then played past frame 7,000.
    const WavePtr first = render(10000, 1000);
    EffectSource opening = PrepareEffectSource(first, {}, PaddedMusic::Leave);
    const std::weak_ptr<WaveBuffer> openingHeld = opening.boostedMusic;
    const WavePtr second = SplicedWave::Splice(first, 2 * 6000, render(12000, -20000));
    EffectSource before = PrepareEffectSource(second, {}, PaddedMusic::Leave);
    const EffectSource after = PrepareEffectSource(SplicedWave::ForgetHead(second, 2 * 7000), {}, PaddedMusic::Leave);
    EXPECT_EQ(CopySamples(*after.boostedMusic), boosted({{7000, 0}, {5000, -24000}}));
    EXPECT_EQ(CountSilentHead(*after.boostedMusic), 2u * 7000);
    // The first copy, which the one before lent its head from, goes with it.
    before = {};
    opening = {};
    EXPECT_TRUE(openingHeld.expired());
}

TEST(EffectSource, SharesAMonoTracksHeadToTheFrame) {
    constexpr std::size_t kTail = 30 * 44100;
    const auto render = [](std::size_t frames, std::int16_t value) {
        return CreateWaveFromSamples(44100, 1, std::vector<std::int16_t>(frames, value));
    };
    const WavePtr first = render(10000, 1000);
    const EffectSource before = PrepareEffectSource(first, {}, PaddedMusic::Leave);
    // A head of one frame is too small a part of the copy to be lent, but its sample is boosted all the same.
    const struct {
        std::size_t split;
        bool lent;
    } cases[] = {{6001, true}, {1, false}};
    for (const auto& c : cases) {
        const EffectSource after =
            PrepareEffectSource(SplicedWave::Splice(first, c.split, render(12000, -20000)), {}, PaddedMusic::Leave);
        std::vector<std::int16_t> expected(c.split, 1200);
        expected.resize(12000, -24000);
        expected.resize(12000 + kTail);
        EXPECT_EQ(CopySamples(*after.boostedMusic), expected) << c.split;
        const std::span<const std::int16_t> head = after.boostedMusic->GetSampleRun(0);
        EXPECT_EQ(head.data() == before.boostedMusic->GetSamples().data() && head.size() == c.split, c.lent);
    }
    // A track of one frame lends it whole; one that shares nothing after it takes not even its first sample from it.
    const WavePtr one = render(1, 1000);
    const EffectSource single = PrepareEffectSource(one, {}, PaddedMusic::Leave);
    const WavePtr grown = SplicedWave::Splice(one, 1, render(100, -20000));
    const EffectSource longer = PrepareEffectSource(grown, {}, PaddedMusic::Leave);
    EXPECT_EQ(longer.boostedMusic->GetSampleRun(0).data(), single.boostedMusic->GetSamples().data());
    const std::vector<std::int16_t> longerSamples = CopySamples(*longer.boostedMusic);
    EXPECT_THAT(std::span(longerSamples).first(2), ElementsAre(1200, -24000));
    const EffectSource other = PrepareEffectSource(render(100, 500), {}, PaddedMusic::Leave);
    EXPECT_EQ(CopySamples(*other.boostedMusic)[0], 600);
}

/// All that the driver makes of a mono signal, asked for in pieces that do not fit its blocks.
std::vector<float> RunKit(std::span<const float> input, float pitchRatio, float speed, int sampleRate = 44100,
                          bool steadyPitch = false) {
    PhaseGearDriverImpl driver(sampleRate, 1);
    driver.SetSection1(true, pitchRatio, speed);
    driver.SetSteadyPitch(steadyPitch);
    const auto pull = [&](std::span<float> samples) {
        const std::size_t count = std::min(samples.size(), input.size());
        std::ranges::copy(input.first(count), samples.begin());
        input = input.subspan(count);
        return count;
    };
    std::vector<float> output;
    std::vector<float> piece(300);
    while (const std::size_t count = driver.Process(pull, piece))
        output.insert(output.end(), piece.begin(), piece.begin() + count);
    return output;
}

std::vector<float> MonoTone(float frequency, int milliseconds) {
    const test::Samples stereo = test::SineSamples(frequency, 0.5f, milliseconds);
    std::vector<float> tone;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        tone.push_back(stereo[i] * kInt16ToFloat);
    return tone;
}

TEST(PhaseGearDriver, ChangesPitchAndSpeedApart) {
    const struct {
        float pitchRatio, speed, frequency;
        std::size_t frames;
    } cases[] = {{2, 1, 880, 44100}, {0.5f, 1, 220, 44100}, {1, 2, 440, 22050}, {1.5f, 0.5f, 660, 88200}};
    for (const auto& c : cases) {
        const std::vector<float> output = RunKit(MonoTone(440, 1000), c.pitchRatio, c.speed);
        ASSERT_EQ(output.size(), c.frames);
        EXPECT_NEAR(test::MeasureFrequency(std::span(output).subspan(4000, 14000), 44100), c.frequency, 2.0);
    }
}

TEST(PhaseGearDriver, PassesSoundThroughWhenThereIsNothingToDo) {
    const std::vector<float> tone = MonoTone(440, 100);
    EXPECT_EQ(RunKit(tone, 1, 1), tone);
    EXPECT_EQ(RunKit(tone, 2, 1, 100), tone) << "a rate that the kit refuses";
    EXPECT_TRUE(RunKit(tone, 1, 0).empty());
}

TEST(PhaseGearDriver, KeepsOnsetsInPlace) {
    constexpr int kOnsets[] = {5000, 20000, 41000};
    std::vector<float> input(50000);
    for (const int onset : kOnsets)
        std::ranges::copy(MonoTone(2000, 20), input.begin() + onset);
    const struct {
        float semitones, speed;
        bool steadyPitch;
    } cases[] = {{-12, 1, false}, {-7, 1, false},   {-1, 1, false},  {1, 1, false},    {5, 1, false},
                 {12, 1, false},  {0, 0.8f, false}, {0, 0.8f, true}, {0, 1.25f, true}, {-3, 1.1f, false}};
    for (const auto& c : cases) {
        const std::vector<float> output = RunKit(input, std::exp2(c.semitones / 12), c.speed, 44100, c.steadyPitch);
        for (const int onset : kOnsets) {
            const auto at = static_cast<int>(static_cast<float>(onset) / c.speed);
            const auto heard = std::find_if(output.begin() + at - 3000, output.end(),
                                            [](float sample) { return std::abs(sample) > 0.15f; });
            EXPECT_NEAR(heard - output.begin(), at, 220) << c.semitones << " semitones at speed " << c.speed;
        }
    }
}

}  // namespace

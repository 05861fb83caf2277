/*
 * Times the rendering of a track's effect versions for 3, 200 and 400 segments and reports the
 * process's peak memory.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "sound/rfx/generator.h"

using namespace QZSoundLibRfx;

namespace {

constexpr std::uint32_t kSecond = 44100;
constexpr std::uint32_t kTrackFrames = 120 * kSecond;
constexpr std::uint32_t kFxKinds = 15;
constexpr std::uint32_t kTabKinds = 6;

/// All versions of a two-minute track with so many half-second segments, a third of them on the knobs.
void RenderAllVersions(benchmark::State& state) {
    const WavePtr track = QZSoundLib2017::CreateWave(kSecond, 16, 2, kTrackFrames);
    // i counts samples, not frames, so left and right take successive points of the sine.
    for (int i = 0; std::int16_t & sample : track->GetSamples())
        sample = static_cast<std::int16_t>(8000 * std::sin(i++ * 0.013));
    const auto generator = CreateTrackEffectGenerator();
    generator->SetPitchShifter(13, 0, {100, 5});
    generator->SetPitchShifterPG(14, 0, {100, 5, 1});
    generator->FinalizeEffects();

    EffectTimeline timeline{.tempo = {{{0, 150}}, {{0, 4, 4}}}};
    const auto count = static_cast<std::uint32_t>(state.range(0));
    for (std::uint32_t i = 0; i < count; ++i) {
        // Segments come in groups of three that start an eighth of a second apart and so overlap.
        // With 200 segments, groups are 79380 frames apart: segment 4 starts at 79380 + 5512 =
        // 84892 and ends at 106942.
        const std::uint32_t start = i / 3 * (kTrackFrames / count * 3) + i % 3 * kSecond / 8;
        const std::uint32_t end = start + kSecond / 2;
        // The kind changes from group to group: knobs take 1 to 6, the A and B lists 2 to 16.
        if (i % 3 == 2)
            timeline.tabList.push_back({start, end, 0, 127, 1 + i / 3 % kTabKinds});
        else
            (i % 3 ? timeline.fxListB : timeline.fxListA).push_back({start, end, 0, 0, 2 + i / 3 % kFxKinds});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(generator->Generate(track, nullptr, timeline));

    // On Linux, ru_maxrss is the peak of the whole process in KiB and never falls, so a run's
    // figure also includes what earlier runs took.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(RenderAllVersions)->Arg(3)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

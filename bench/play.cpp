#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/auto_play.h"
#include "bench/frame_times.h"
#include "host/gfx/capture.h"

namespace {

using bench::FrameAllocationCounter;

constexpr int kWarmUpFrames = 120;

/// Runs frames of a track that the automatic player plays perfectly, with the HUD, the field and the background,
/// and reports what `measure` gives for each, and how often the main, sound and board threads allocate a frame.
template <class Measure>
void MeasurePlayFrames(benchmark::State& state, display::Cabinet cabinet, bool rasterised, Measure measure) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = cabinet;
    game.Run([&](CApp& app) {
        bench::StartAutoPlay(app);
        gfx::SetScreenDrawing(rasterised);
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            app.RunFrame();

        std::vector<double> samples;
        samples.reserve(static_cast<std::size_t>(state.max_iterations));
        FrameAllocationCounter allocations;
        for (auto _ : state) {
            allocations.BeginFrame();
            const double seconds = measure([&] { app.RunFrame(); });
            allocations.EndFrame();
            state.SetIterationTime(seconds);
            samples.push_back(seconds);
        }
        gfx::SetScreenDrawing(false);
        allocations.Report(state);
        bench::ReportPercentiles(state, std::move(samples));
    });
}

/// The main thread's processor time for a frame of play, without rasterising.
void PlayFrame(benchmark::State& state, display::Cabinet cabinet) {
    MeasurePlayFrames(state, cabinet, false, [](const auto& frame) {
        const zel::Duration start = zel::ThreadCpuTime();
        frame();
        return std::chrono::duration<double>(zel::ThreadCpuTime() - start).count();
    });
}

/// A frame of play that both screens are rasterised for (`bench_scene_frames` has the other scenes).
void PlayFrameRasterised(benchmark::State& state, display::Cabinet cabinet) {
    bench::RasterisedFrames frames;
    MeasurePlayFrames(state, cabinet, true, [&](const auto& frame) { return frames.Time(frame); });
    frames.Report(state);
}

/// Real time from the scene's start until the chart, the graphics and the music are loaded.
void TrackLoading(benchmark::State& state) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.Run([&](CApp& app) {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            bench::StartTrack(app);
            test::RunUntil(app, [] { return bench::FindPlayWorld()->IsTrackLoaded(); });
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    });
}

}  // namespace

BENCHMARK_CAPTURE(PlayFrame, qxr, display::Cabinet::Qxr)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);
BENCHMARK_CAPTURE(PlayFrame, wlk, display::Cabinet::Wlk)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);
BENCHMARK_CAPTURE(PlayFrameRasterised, qxr, display::Cabinet::Qxr)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(TrackLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

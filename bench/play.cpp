#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/scene_start.h"
#include "bench/allocation_counter.h"
#include "chart/model/fumen_records.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/rules/game_music_data.h"
#include "host/cabinet/cabinet.h"
#include "host/gfx/capture.h"
#include "scene/game/alternative_game_scene.h"
#include "tests/support/game_run.h"

namespace {

using namespace Game;
using bench::FrameAllocationCounter;

constexpr MusicPick kTrack = {87, 2};
constexpr int kWarmUpFrames = 120;

const GameWorldQXR* FindWorld() {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(framework::SceneId::Game);
    return scene ? dynamic_cast<const GameWorldQXR*>(scene->GetWorld()) : nullptr;
}

void StartTrack(CApp& app) {
    app::RequestSceneStart(framework::SceneId::Game,
                           [] { return framework::SceneValue::Of(*gamedata::MakeNextStageData(kTrack)); });
    test::RunUntil(app, [] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        return FindWorld() != nullptr;
    });
}

/// Both FX buttons, so that the matching does not wait for rivals.
void HoldSkip(bool held) {
    for (const std::int32_t lane : {kLaneFxL, kLaneFxR})
        cabinet::SetButton(cabinet::Button{lane}, held, cabinet::Now());
}

void ReportPercentiles(benchmark::State& state, std::vector<double> samples) {
    std::ranges::sort(samples);
    const auto at = [&](double share) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * samples.size()))] * 1e3;
    };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = samples.back() * 1e3;
}

/// Runs frames of a track that the automatic player plays perfectly, with the HUD, the field and the background,
/// and reports what `measure` gives for each, and how often the main, sound and board threads allocate a frame.
template <class Measure>
void MeasurePlayFrames(benchmark::State& state, display::Cabinet cabinet, bool rasterised, Measure measure) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = cabinet;
    game.Run([&](CApp& app) {
        StartTrack(app);
        const GameWorldQXR& world = *FindWorld();
        world.GetParts().context->GetGameFlags()->autoPlay = true;
        HoldSkip(true);
        test::RunUntil(app, [&] { return world.GetPlayer() && !world.GetParts().gameClock->IsStopped(); });
        HoldSkip(false);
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
        ReportPercentiles(state, std::move(samples));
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

/// The real time of a frame of play that both screens are rasterised for, on the stepped clock, so that no frame
/// waits for the display: under 16.7 ms at the 99th percentile holds 60 frames a second. The processor time of all
/// threads a frame varies less with the machine's load.
void PlayFrameRasterised(benchmark::State& state, display::Cabinet cabinet) {
    zel::Duration processorTime{};
    MeasurePlayFrames(state, cabinet, true, [&](const auto& frame) {
        const auto start = std::chrono::steady_clock::now();
        const zel::Duration processorStart = zel::ProcessCpuTime();
        frame();
        processorTime += zel::ProcessCpuTime() - processorStart;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    state.counters["fps_at_p99"] = 1e3 / state.counters["p99_ms"];
    state.counters["cpu_ms"] =
        std::chrono::duration<double, std::milli>(processorTime).count() / static_cast<double>(state.iterations());
}

/// Real time from the scene's start until the chart, the graphics and the music are loaded.
void TrackLoading(benchmark::State& state) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.Run([&](CApp& app) {
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            StartTrack(app);
            test::RunUntil(app, [] { return FindWorld()->IsTrackLoaded(); });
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

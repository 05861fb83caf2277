// The frames of the track result and the total result in the running game, with a perfect track behind them.

#include <benchmark/benchmark.h>

#include "bench/perfect_track.h"
#include "bench/start_scene.h"
#include "tests/support/game_run.h"

namespace {

constexpr int kTracks = 3;
/// Long enough for each scene to have opened and to run its animations, short of its countdown's end.
constexpr int kSettleFrames = 240;

/// The main thread's time for one frame of the scene, once it has settled; `tracks` stages come before it.
void SceneFrame(benchmark::State& state, framework::SceneId scene, int tracks) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.Run([&](CApp& app) {
        if (!test::RunUntilScene(app, framework::SceneId::MainFlow))
            return state.SkipWithError("the game does not boot");
        bench::StartScene(app, scene, [tracks] {
            bench::AddPerfectTracks(tracks);
            return framework::SceneValue();
        });
        if (!test::RunUntilScene(app, scene))
            return state.SkipWithError("the scene does not start");
        for (int frame = 0; frame < kSettleFrames; ++frame)
            app.RunFrame();
        for (auto _ : state)
            app.RunFrame();
    });
}

}  // namespace

BENCHMARK_CAPTURE(SceneFrame, track_result, framework::SceneId::Result, 1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);
BENCHMARK_CAPTURE(SceneFrame, total_result, framework::SceneId::TotalResult, kTracks)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

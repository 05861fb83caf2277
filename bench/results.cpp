// The frames of the track result and the total result in the running game, with a perfect track behind them.

#include <benchmark/benchmark.h>

#include "app/scene_start.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "tests/support/game_run.h"

namespace {

constexpr int kTracks = 3;
/// Long enough for each scene to have opened and to run its animations, short of its countdown's end.
constexpr int kSettleFrames = 240;

StageRecord PerfectTrack(int number) {
    StageRecord stage;
    stage.musicId = 87;
    stage.difficulty = 2;
    stage.clearType = gamedata::ClearType::Perfect;
    stage.grade = gamedata::ScoreGrade::S;
    stage.score = 10'000'000;
    stage.exScore = 2000;
    stage.maxChain = 782;
    stage.trackNumber = number;
    return stage;
}

/// The main thread's time for one frame of the scene, once it has settled; `tracks` stages come before it.
void SceneFrame(benchmark::State& state, framework::SceneId scene, int tracks) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.Run([&](CApp& app) {
        if (!test::RunUntilScene(app, framework::SceneId::MainFlow))
            return state.SkipWithError("the game does not boot");
        app::RequestSceneStart(scene, [tracks] {
            for (int track = 1; track <= tracks; ++track)
                gamedata::GetStageResults().AddStage(PerfectTrack(track));
            return framework::SceneValue();
        });
        test::RunUntil(app, [] {
            if (app::IsSceneStartPending())
                app::UnwindForSceneStart();
            return !app::IsSceneStartPending();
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

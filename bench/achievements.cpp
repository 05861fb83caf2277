// The total result's counting of a credit's achievements over every available chart, in the booted game. With
// QUILLMARROW_BENCH_OVERLAY naming a data overlay (scripts/make-many-songs), over its musics.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/scene_start.h"
#include "gamedata/rules/chart_counts.h"
#include "scene/result/total/rewards/achievement_prizes.h"
#include "tests/support/game_run.h"

namespace {

void CreditAchievements(benchmark::State& state) {
    const test::LogCapture quiet;
    test::GameRun game;
    if (const char* overlay = std::getenv("QUILLMARROW_BENCH_OVERLAY"))
        game.options.overlay = overlay;
    game.Run([&](CApp& app) {
        if (!test::RunUntilScene(app, framework::SceneId::MainFlow))
            return state.SkipWithError("the game does not boot");
        // The total result is where the credit's achievements are counted, with the music data read.
        app::RequestSceneStart(framework::SceneId::TotalResult, [] { return framework::SceneValue(); });
        test::RunUntil(app, [] {
            if (app::IsSceneStartPending())
                app::UnwindForSceneStart();
            return !app::IsSceneStartPending();
        });
        if (!test::RunUntilScene(app, framework::SceneId::TotalResult))
            return state.SkipWithError("the scene does not start");
        for (auto _ : state)
            benchmark::DoNotOptimize(scene::FindCreditAchievements(gamedata::AvailableCharts()));
    });
}

}  // namespace

BENCHMARK(CreditAchievements)->Unit(benchmark::kMicrosecond)->Iterations(50);

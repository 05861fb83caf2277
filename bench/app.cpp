#include <benchmark/benchmark.h>

#include "app/scene_registry.h"
#include "tests/support/game_run.h"

namespace {

/// The main thread's time for a frame in which no process does anything, with the board and the sound running.
void EmptyFrame(benchmark::State& state, display::Cabinet cabinet) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = cabinet;
    game.Run([&](CApp& app) {
        while (!framework::FindProcess(framework::SceneId::MainFlow))
            app.RunFrame();
        app.RunFrame();
        CProcessDispatcher& dispatcher = *CProcessDispatcher::Current();
        for (const framework::ProcessRow& row : app::GetSceneRegistry()) {
            if (framework::FindProcess(row.id))
                dispatcher.GetMail().Send(row.id, ProcessMailKind::Suspend);
        }
        for (auto _ : state)
            app.RunFrame();
    });
}

}  // namespace

BENCHMARK_CAPTURE(EmptyFrame, qxr, display::Cabinet::Qxr)->Unit(benchmark::kMicrosecond)->Iterations(5000);
BENCHMARK_CAPTURE(EmptyFrame, wlk, display::Cabinet::Wlk)->Unit(benchmark::kMicrosecond)->Iterations(5000);

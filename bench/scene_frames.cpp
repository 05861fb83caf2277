// A frame of each scene that the attract and a credit spend most time in, with every screen of the cabinet
// rasterised by software OpenGL, as a cabinet without a graphics processor draws them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/scene_start.h"
#include "bench/auto_play.h"
#include "bench/frame_times.h"
#include "framework/display_settings.h"
#include "gamedata/player/player_settings.h"
#include "host/gfx/capture.h"
#include "tests/support/game_run.h"

namespace {

/// Long enough for a scene to have opened and to run its animations.
constexpr int kSettleFrames = 240;
/// Frames drawn after a return to the scene before they are timed: the first draw of each layer prepares it.
constexpr int kWarmUpFrames = 30;
constexpr int kListMusic = 87;

using Reach = void (*)(CApp&);

/// The attract comes to the title and its movies by itself.
void AwaitAttract(CApp&) {}

/// A guest's music select, with the list open on a music that has a jacket and a preview.
void StartMusicSelect(CApp& app) {
    app::RequestSceneStart(framework::SceneId::MusicSelect, [] {
        gamedata::GetPlayerSettings().lastMusicId = kListMusic;
        return framework::SceneValue();
    });
    test::RunUntil(app, [] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        return !app::IsSceneStartPending();
    });
}

void StartPlay(CApp& app) {
    bench::StartAutoPlay(app);
}

/// The operator's switch that makes the newer cabinet's sub screen wait for its display, which then shows every
/// second frame.
void StartPlayWithSubScreenVsync(CApp& app) {
    framework::GetDisplaySettings().requestedSubScreenVsync = true;
    StartPlay(app);
}

bool IsRunning(framework::SceneId scene) {
    return framework::FindProcess(scene) != nullptr;
}

/// Brings the scene up without rasterising, and lets it settle.
void BringUp(CApp& app, framework::SceneId scene, Reach reach) {
    gfx::SetScreenDrawing(false);
    do {
        reach(app);
        test::RunUntilScene(app, scene);
        for (int frame = 0; frame < kSettleFrames && IsRunning(scene); ++frame)
            app.RunFrame();
    } while (!IsRunning(scene));
    gfx::SetScreenDrawing(true);
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        app.RunFrame();
}

/// Only frames that the scene itself runs are timed: when it ends, as the attract's scenes do, it is brought up
/// again.
void SceneFrameRasterised(benchmark::State& state, display::Cabinet cabinet, framework::SceneId scene, Reach reach) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = cabinet;
    bench::RasterisedFrames frames;
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    game.Run([&](CApp& app) {
        if (!test::RunUntilScene(app, framework::SceneId::MainFlow))
            return state.SkipWithError("the game does not boot");
        for (auto _ : state) {
            if (!IsRunning(scene))
                BringUp(app, scene, reach);
            const double seconds = frames.Time([&] { app.RunFrame(); });
            state.SetIterationTime(seconds);
            samples.push_back(seconds);
        }
        gfx::SetScreenDrawing(false);
    });
    bench::ReportPercentiles(state, std::move(samples));
    frames.Report(state);
}

constexpr int kFrames = 300;

struct SceneCase {
    const char* name;
    display::Cabinet cabinet;
    framework::SceneId scene;
    Reach reach;
};

constexpr SceneCase kCases[] = {
    {"title_qxr", display::Cabinet::Qxr, framework::SceneId::Title, AwaitAttract},
    {"title_wlk", display::Cabinet::Wlk, framework::SceneId::Title, AwaitAttract},
    {"attract_demo_qxr", display::Cabinet::Qxr, framework::SceneId::AttractDemoVideo, AwaitAttract},
    {"attract_demo_wlk", display::Cabinet::Wlk, framework::SceneId::AttractDemoVideo, AwaitAttract},
    {"music_select_qxr", display::Cabinet::Qxr, framework::SceneId::MusicSelect, StartMusicSelect},
    {"music_select_wlk", display::Cabinet::Wlk, framework::SceneId::MusicSelect, StartMusicSelect},
    {"play_qxr", display::Cabinet::Qxr, framework::SceneId::Game, StartPlay},
    {"play_wlk", display::Cabinet::Wlk, framework::SceneId::Game, StartPlay},
    {"play_wlk_sub_vsync", display::Cabinet::Wlk, framework::SceneId::Game, StartPlayWithSubScreenVsync},
};

const bool kRegistered = [] {
    for (const SceneCase& sceneCase : kCases) {
        benchmark::RegisterBenchmark((std::string("SceneFrameRasterised/") + sceneCase.name).c_str(),
                                     [sceneCase](benchmark::State& state) {
                                         SceneFrameRasterised(state, sceneCase.cabinet, sceneCase.scene,
                                                              sceneCase.reach);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    }
    return true;
}();

}  // namespace

// A frame of each scene that the attract and a credit meet, with every screen of the cabinet rasterised by software
// OpenGL, as a cabinet without a graphics processor draws them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/auto_play.h"
#include "bench/credit_walk.h"
#include "bench/frame_times.h"
#include "framework/display_settings.h"
#include "game/world/match/matching_sequence.h"
#include "host/gfx/capture.h"
#include "qz2d/render/render_stats.h"
#include "tests/support/game_run.h"

namespace {

/// Long enough for a scene to have opened and to run its animations.
constexpr int kSettleFrames = 240;
/// Frames drawn after a return to the scene before they are timed: the first draw of each layer prepares it.
constexpr int kWarmUpFrames = 30;

using Reach = void (*)(CApp&);
/// Whether what is timed still shows; by default, while the scene runs.
using Holds = bool (*)(framework::SceneId);

/// The attract comes to the title and its movies by itself.
void AwaitAttract(CApp&) {}

/// A stretch of the track in which the field glows, from its 29th second to past its 39th: its glowing quads are
/// blurred onto the field.
constexpr double kGlowingSecond = 29;

void StartPlay(CApp& app) {
    bench::StartAutoPlay(app);
}

void StartGlowingPlay(CApp& app) {
    const Game::GameWorldQXR& world = bench::StartAutoPlay(app);
    test::RunUntil(app, [&] { return world.GetParts().gameClock->GetTime() >= kGlowingSecond; });
}

/// The operator's switch that makes the newer cabinet's sub screen wait for its display, which then shows every
/// second frame.
void StartPlayWithSubScreenVsync(CApp& app) {
    framework::GetDisplaySettings().requestedSubScreenVsync = true;
    StartPlay(app);
}

/// The track's start, where a guest waits for rivals to join.
void StartMatching(CApp& app) {
    bench::StartTrack(app);
}

bool IsRunning(framework::SceneId scene) {
    return framework::FindProcess(scene) != nullptr;
}

bool IsMatching(framework::SceneId scene) {
    const Game::GameWorldQXR* world = IsRunning(scene) ? bench::FindPlayWorld() : nullptr;
    return world && world->GetMatching() && !world->GetMatching()->IsMatchingFinished();
}

/// Brings the scene up without rasterising, and lets it settle.
void BringUp(CApp& app, framework::SceneId scene, Reach reach, Holds holds) {
    gfx::SetScreenDrawing(false);
    do {
        reach(app);
        test::RunUntil(app, [&] { return holds(scene); });
        for (int frame = 0; frame < kSettleFrames && holds(scene); ++frame)
            app.RunFrame();
    } while (!holds(scene));
    gfx::SetScreenDrawing(true);
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        app.RunFrame();
}

/// Only frames that the scene itself runs are timed: when it ends, as the attract's scenes do, it is brought up
/// again.
void SceneFrameRasterised(benchmark::State& state, display::Cabinet cabinet, framework::SceneId scene, Reach reach,
                          Holds holds) {
    const test::LogCapture quiet;
    test::GameRun game;
    game.options.cabinet = cabinet;
    bench::RasterisedFrames frames;
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    double drawCalls = 0, pixels = 0;
    game.Run([&](CApp& app) {
        if (!test::RunUntilScene(app, framework::SceneId::MainFlow))
            return state.SkipWithError("the game does not boot");
        for (auto _ : state) {
            if (!holds(scene))
                BringUp(app, scene, reach, holds);
            const double seconds = frames.Time([&] { app.RunFrame(); });
            state.SetIterationTime(seconds);
            samples.push_back(seconds);
            const CRenderStats::Record drawn = qz2d::GetRenderStats().Previous();
            drawCalls += drawn.drawCalls;
            pixels += static_cast<double>(drawn.area);
        }
        gfx::SetScreenDrawing(false);
    });
    // What the 2D engine drew on both screens, a frame: the driver's report gives the same by scene.
    state.counters["draw_calls"] = drawCalls / static_cast<double>(samples.size());
    state.counters["pixels_million"] = pixels / static_cast<double>(samples.size()) / 1e6;
    bench::ReportPercentiles(state, std::move(samples));
    frames.Report(state);
}

constexpr int kFrames = 300;

struct SceneCase {
    const char* name;
    display::Cabinet cabinet;
    framework::SceneId scene;
    Reach reach;
    Holds holds = IsRunning;
};

using enum framework::SceneId;
using display::Cabinet;

/// In the order that a credit meets them; the caution and the tutorial only on the newer cabinet, whose credits
/// show them.
constexpr SceneCase kCases[] = {
    {"title_qxr", Cabinet::Qxr, Title, AwaitAttract},
    {"title_wlk", Cabinet::Wlk, Title, AwaitAttract},
    {"attract_demo_qxr", Cabinet::Qxr, AttractDemoVideo, AwaitAttract},
    {"attract_demo_wlk", Cabinet::Wlk, AttractDemoVideo, AwaitAttract},
    {"card_entry_qxr", Cabinet::Qxr, CardEntryJoin, bench::StartCardEntry},
    {"card_entry_wlk", Cabinet::Wlk, CardEntryJoin, bench::StartCardEntry},
    {"mode_select_qxr", Cabinet::Qxr, CardEntryModeSelect, bench::StartModeSelect},
    {"mode_select_wlk", Cabinet::Wlk, CardEntryModeSelect, bench::StartModeSelect},
    {"my_room_qxr", Cabinet::Qxr, MyRoom, bench::StartMyRoom},
    {"my_room_wlk", Cabinet::Wlk, MyRoom, bench::StartMyRoom},
    {"caution_wlk", Cabinet::Wlk, Caution, bench::StartPlain<Caution>},
    {"tutorial_wlk", Cabinet::Wlk, Tutorial, bench::StartPlain<Tutorial>},
    {"music_select_qxr", Cabinet::Qxr, MusicSelect, bench::StartGuestMusicSelect},
    {"music_select_wlk", Cabinet::Wlk, MusicSelect, bench::StartGuestMusicSelect},
    {"music_select_member_qxr", Cabinet::Qxr, MusicSelect, bench::StartMemberMusicSelect},
    {"music_select_member_wlk", Cabinet::Wlk, MusicSelect, bench::StartMemberMusicSelect},
    {"matching_qxr", Cabinet::Qxr, Game, StartMatching, IsMatching},
    {"matching_wlk", Cabinet::Wlk, Game, StartMatching, IsMatching},
    {"play_qxr", Cabinet::Qxr, Game, StartPlay},
    {"play_wlk", Cabinet::Wlk, Game, StartPlay},
    {"play_wlk_sub_vsync", Cabinet::Wlk, Game, StartPlayWithSubScreenVsync},
    {"play_glowing_qxr", Cabinet::Qxr, Game, StartGlowingPlay},
    {"play_glowing_wlk", Cabinet::Wlk, Game, StartGlowingPlay},
    {"track_result_qxr", Cabinet::Qxr, Result, bench::StartAfterTracks<Result, 1>},
    {"track_result_wlk", Cabinet::Wlk, Result, bench::StartAfterTracks<Result, 1>},
    {"total_result_qxr", Cabinet::Qxr, TotalResult, bench::StartAfterTracks<TotalResult, 3>},
    {"total_result_wlk", Cabinet::Wlk, TotalResult, bench::StartAfterTracks<TotalResult, 3>},
};

const bool kRegistered = [] {
    for (const SceneCase& sceneCase : kCases) {
        benchmark::RegisterBenchmark((std::string("SceneFrameRasterised/") + sceneCase.name).c_str(),
                                     [sceneCase](benchmark::State& state) {
                                         SceneFrameRasterised(state, sceneCase.cabinet, sceneCase.scene,
                                                              sceneCase.reach, sceneCase.holds);
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    }
    return true;
}();

}  // namespace

// A navigator's model: one frame of its update (motion, breath, blink, physics, deformation) and of its draw on the
// whole main screen, while it idles at the result's place.

#include <algorithm>

#include <benchmark/benchmark.h>

#include "gamedata/registry.h"
#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "host/zel/time.h"
#include "live2d/character_models.h"
#include "live2d/crew/async_crew_component.h"
#include "live2d/model/model_runtime.h"
#include "platform/worker_pool.h"
#include "qz2d/engine.h"
#include "tests/support/sandbox.h"

namespace {

// The benchmark builds one crew model, runs its frames untimed until it has settled, then times
// 600 more, split into update and draw. Both halves go through shared singletons, so these must be
// started before the crew exists and released after it is gone. A final read of the render target
// confirms that something was drawn.
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr int kCrew = 14;
constexpr int kResultScene = 16;
constexpr int kPriority = 44;
// Two seconds of animation at 1/60 s a frame.
constexpr int kSettleFrames = 120;

/// Main-thread CPU time; "update_us" and "draw_us" split it.
void IdleModelFrame(benchmark::State& state) {
    const test::LogCapture quiet;
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    const auto device = gfx::Device::Create();
    QZ2D::Initialize(*device);
    const auto target = gfx::Texture::CreateRenderTarget(kScreenWidth, kScreenHeight);
    device->SetRenderTarget(0, target);
    CreateGameDataRegistry();
    CLive2DManager::GetInstance().Start(*device);
    {
        // Declared in an inner block so that the crew is destroyed before the manager and the
        // engine are shut down below.
        const auto crew = CreateLive2DAsyncCrewComponent();
        crew->SetCrew(kCrew, kResultScene);
        crew->Create(kPriority, 0, 0);
        crew->SetPositionForResult();
        crew->PlayIdle();
        const auto frame = [&] {
            crew->Update();
            CLive2DManager::GetInstance().Update(kFrameSeconds);
        };
        for (int i = 0; i < kSettleFrames; ++i) {
            frame();
            // Waiting in each settling frame keeps background work started there from running on
            // into the timed frames.
            GetBackgroundWorkerPool().WaitUntilIdle();
        }
        std::chrono::duration<double, std::micro> update{};
        std::chrono::duration<double, std::micro> draw{};
        for (auto _ : state) {
            // Stands before the first clock reading, so the clear counts in neither half.
            device->Clear({gfx::kBlack, 1.0f, 0});
            const zel::Duration start = zel::ThreadCpuTime();
            frame();
            const zel::Duration updated = zel::ThreadCpuTime();
            LAppRuntime::GetInstance().DrawModelsAtPriority(kPriority);
            const zel::Duration drawn = zel::ThreadCpuTime();
            update += updated - start;
            draw += drawn - updated;
            state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        }
        // The sums are divided by the iteration count: 1,200,000 us over 600 frames shows as 2000.
        state.counters["update_us"] = {update.count(), benchmark::Counter::kAvgIterations};
        state.counters["draw_us"] = {draw.count(), benchmark::Counter::kAvgIterations};
        // Every frame clears the target first, so this judges the last frame alone; one pixel that
        // isn't black is enough to pass.
        const gfx::Image picture = device->ReadBack(target);
        if (std::ranges::all_of(picture.pixels, [](gfx::Color pixel) { return pixel == gfx::kBlack; }))
            state.SkipWithError("the navigator was not drawn");
    }
    CLive2DManager::GetInstance().Release();
    platform::ReleaseBackgroundWorkerPool();
    gamedata::DestroyGameDataRegistry();
    QZ2D::Terminate();
}

}  // namespace

BENCHMARK(IdleModelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

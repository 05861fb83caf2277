/*
 * Times frames of a game background drawn on a test stage, with different sets of post effects. A
 * benchmark builds a BackgroundFrame, may push commands that set effect strengths, then hands it
 * to Measure, which draws a few frames untimed before the timed loop. The commands must come after
 * construction, because the constructor is what registers the views as handlers of the chart
 * events.
 */
#include <benchmark/benchmark.h>

#include "game/core/events/chart_events.h"
#include "game/core/time/game_timer.h"
#include "game/view/background/background_view.h"
#include "game/view/background/post_effect_view.h"
#include "tests/support/field_stage.h"

namespace {

using namespace Game;
using NYLTYPES::PostEffectType;

/// Theme 1's ground and octagonal tunnel behind an empty field, with a set of post effects over the ground.
class BackgroundFrame final : public test::FieldStage {
public:
    explicit BackgroundFrame(std::vector<BackgroundEffect> chain) {
        SetUp();
        const auto clock = MakeDrawTimer(MakeGameTimer(), context->GetHiSpeedParams(), context->GetOffsetParams());
        Build(clock);
        BackgroundSet set = BuildBackgroundLayers(1);
        // An empty chain leaves the set as BuildBackgroundLayers made it, so Tunnel is the
        // baseline for the other benchmarks.
        if (!chain.empty())
            set.postEffects = {{.chain = std::move(chain), .fromPriority = 64, .toPriority = 65}};
        const FieldAngles angles{context->GetScreenRotation(), context->GetRotationEffectDetail()};
        for (const auto& view : {MakeGameBackgroundView(scene, clock, context->GetHiSpeedParams(), angles, set),
                                 MakeGamePostEffectView(clock, set)}) {
            // A view goes into both lists: as a component it takes part in the stage's frame, as a
            // handler it receives the events that Command pushes.
            components.push_back(view);
            fumenEvents->AddHandler(view);
        }
    }
    ~BackgroundFrame() override { TearDown(); }

    // Both values are the same and the end lies at 1e6, so the effect has no change of strength to
    // run through while frames are measured.
    void Command(PostEffectType type, const char* name, float value) {
        fumenEvents->PushEvent(
            Event::PostEffect{{.type = type, .text = name, .end = 1e6f, .value1 = value, .value2 = value}});
    }

    // Reading back the one-pixel copy of the target makes the frame wait until its drawing is
    // done, so the rendering falls inside the measured time.
    void Frame() {
        Advance();
        Step();
        vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup);
        m_device->StretchRect(m_target, std::nullopt, m_probe, std::nullopt, gfx::Filter::Point);
        m_device->ReadBack(m_probe);
    }

private:
    // The stage is a test fixture, which needs a body before it can be created; here the
    // constructor and destructor call SetUp and TearDown instead of a test runner.
    void TestBody() override {}

    gfx::TexturePtr m_probe = gfx::Texture::CreateRenderTarget(1, 1);
};

void Measure(benchmark::State& state, BackgroundFrame& frame) {
    for (int i = 0; i < 5; ++i)
        frame.Frame();
    for (auto _ : state)
        frame.Frame();
}

void Tunnel(benchmark::State& state) {
    BackgroundFrame frame({});
    Measure(state, frame);
}
BENCHMARK(Tunnel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// The chain runs, but every effect is at rest: the cost of capturing the range and drawing it back.
void IdleEffects(benchmark::State& state) {
    BackgroundFrame frame({BackgroundEffect::ColorConversion, BackgroundEffect::Luminous});
    Measure(state, frame);
}
BENCHMARK(IdleEffects)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void GreyAndGlow(benchmark::State& state) {
    BackgroundFrame frame({BackgroundEffect::ColorConversion, BackgroundEffect::Luminous});
    frame.Command(PostEffectType::ColorConversion, "Percent", 100);
    frame.Command(PostEffectType::LuminousEffect, "RenderStrengthAdd", 0.2f);
    Measure(state, frame);
}
BENCHMARK(GreyAndGlow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void MonitorNoiseAndBlur(benchmark::State& state) {
    BackgroundFrame frame({BackgroundEffect::CrtMonitor, BackgroundEffect::Noise, BackgroundEffect::RadicalBlur,
                           BackgroundEffect::ChromaticAberration});
    // One command for each of the four effects in the chain, so that none is left at rest.
    frame.Command(PostEffectType::CrtMonitorEffect, "Active", 1);
    frame.Command(PostEffectType::SimpleNoise, "WholeNoiseStrength", 2000);
    frame.Command(PostEffectType::RadicalBlur, "Strength", 0.3f);
    frame.Command(PostEffectType::ChromaticAberration, "Strength", 0.02f);
    Measure(state, frame);
}
BENCHMARK(MonitorNoiseAndBlur)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

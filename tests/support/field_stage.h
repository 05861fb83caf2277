/*
 * Assembles the playing field from its real packages and game data and runs it a frame at a time
 * on a stepped clock. A test fills the context, calls Build once, and then repeats Step, a render
 * if it wants one, and NextFrame. Build registers the parts with the event pools, so what the test
 * puts into fumenEvents reaches them during Step. The renderers are not looped over there; they
 * take part through the events alone.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/frame_time.h"
#include "game/core/context.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/fumen_event.h"
#include "game/core/time/draw_timer.h"
#include "game/view/field/field_views.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/registry.h"
#include "host/gfx/capture.h"
#include "host/vem/vem.h"
#include "host/zel/time.h"
#include "qz2d/capture/render_buffer.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/text_stage.h"

namespace test {

/// The whole field with its real art, put together as a world does it. Whoever uses it supplies the events.
class FieldStage : public TextStage {
protected:
    // The order matters: the registry exists before the custom qorvan data is loaded into it, and
    // the loader runs before the packages are requested. A package list that fails to load ends
    // the set-up here.
    void SetUp() override {
        TextStage::SetUp();
        framework::SetDisplayFramePeriod(60);
        framework::MeasureFrameDelta();
        Resize(1080, 1920);
        CreateGameDataRegistry();
        gamedata::GameData<CustomQorvanInfoGameData>().LoadFile("/data/others/custom_qorvan.xml");
        GraphicUtility::StartPackageLoader();
        qz2d::LoadLanguagePacks(platform::RegionCode::A);
        ASSERT_TRUE(GraphicUtility::LoadIfsList(std::array{16, 17, 311, 312, 313, 314, 324, 339}));
    }

    // Takes things down in the reverse of SetUp: the views and renderers go before the scene they
    // were made with, and all of these before the loader and the registry.
    void TearDown() override {
        components.clear();
        renderers.clear();
        scene.reset();
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        TextStage::TearDown();
    }

    // The angles, speed, morphing and flags are fetched from the context during this call, so set
    // the context up first. Buttons and knobs may be left null. The lists are added to and not
    // replaced, so a second call would double the parts.
    void Build(const std::shared_ptr<const Game::IDrawTimer>& clock,
               const std::shared_ptr<const Game::IGameInput>& buttons = nullptr,
               const std::shared_ptr<const Game::GameInputTumamiPair>& knobs = nullptr,
               const Game::FrameChoice& frames = {}) {
        using namespace Game;
        scene = MakeGameSceneRenderer();
        scene->PlaceForPlay();
        const FieldAngles angles{context->GetScreenRotation(), context->GetRotationEffectDetail()};
        const auto hiSpeed = context->GetHiSpeedParams();
        const auto morphing = context->GetLaneMorphingDetail();

        // Step updates and draws the components in the order in which they are added here, so the
        // angles and the camera are up to date before the lane, cursor and bomb views have their
        // turn.
        Add(components, MakeAngleUpdater(clock, scene, angles));
        Add(components, MakeCameraUpdater(clock, scene));
        Add(renderers, MakeNoteRenderer(scene, hiSpeed, morphing));
        Add(renderers, MakeMeasureSignRenderer(scene, hiSpeed, morphing));
        Add(renderers, MakeTumamiRenderer(scene, false));
        Add(components, MakeGameLaneView(scene, buttons, morphing, context->GetGameFlags()));
        Add(components, MakeTumamiCursorView(scene, angles));
        Add(components, MakeGameJudgeBombView(scene, angles.screen, morphing));
        Add(components, MakeGameJudgeTumamiBombView(scene, angles));
        Add(components, MakeGameJudgeComboView());
        Add(components, MakeGameTumamiNotifyView());
        Add(components, MakeGameQorvanFrameView(scene, angles, buttons, knobs, frames));
        Add(components, MakeGameJudgeLineView(scene, angles, frames));
    }

    /// The field's share of a frame, up to the quads being handed to the engine.
    void Step() {
        // Each stage finishes for the whole field before the next begins: all components update,
        // then the fumen events are handled, so that what they change shows in the Draw calls of
        // the same frame. The draw events come last.
        for (const auto& component : components)
            component->Update();
        fumenEvents->Update();
        for (const auto& component : components)
            component->Draw();
        drawEvents->Draw();
    }

    /// Draws a frame without rasterising it.
    void RenderUnseen() {
        // The guard puts the device's state back on return, but the render buffer and the screen
        // drawing are switched on again by hand. Both end up on, even if a test had turned them
        // off before.
        const gfx::StateGuard saved(*m_device);
        m_device->SetRenderTarget(0, nullptr);
        m_device->SetDepthStencil(nullptr);
        scene->GetRenderBuffer().Enabled() = false;
        gfx::SetScreenDrawing(false);
        vem_render(vem::RenderScope::Group, QZ2D::kMainScreenGroup);
        gfx::SetScreenDrawing(true);
        scene->GetRenderBuffer().Enabled() = true;
    }

    /// Lets time pass, for the clock and for the timelines.
    void NextFrame() {
        // The sleep moves the stepped clock by one display frame before the delta is measured.
        // Measured first, the delta would miss the time of this frame.
        zel::SleepFor(framework::GetDisplayFramePeriod());
        framework::MeasureFrameDelta();
        Advance();
    }

    // Declared first, so it is built before the context, the pools and the scene, and is destroyed
    // after them.
    zel::SteppedClock steppedClock;
    std::shared_ptr<Game::GameContext> context = std::make_shared<Game::GameContext>();
    std::shared_ptr<Game::DrawEventPool> drawEvents = std::make_shared<Game::DrawEventPool>();
    std::shared_ptr<Game::FumenEventPool> fumenEvents = std::make_shared<Game::FumenEventPool>();
    Game::ScenePtr scene;
    std::vector<std::shared_ptr<Game::IGameComponent>> components;
    std::vector<std::shared_ptr<Game::IFieldRenderer>> renderers;

private:
    // Every part joins the fumen events, and one that also processes DrawEvent joins the draw
    // events. That choice is made at compile time from the pointer type that the Make function
    // returns, not from the object behind it, so a view returned as an interface without DrawEvent
    // would get no draw events.
    template <class List, class View>
    void Add(List& list, const std::shared_ptr<View>& view) {
        list.push_back(view);
        fumenEvents->AddHandler(view);
        if constexpr (std::is_base_of_v<Game::IEventProcessor<Game::DrawEvent>, View>)
            drawEvents->AddHandler(view);
    }
};

}  // namespace test

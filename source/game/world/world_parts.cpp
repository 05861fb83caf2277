/*
 * Registers the pieces of a world and runs them each frame. Add appends each component to one
 * list, and that list's order is the order of both updating and drawing.
 */
#include "game/world/world_parts.h"

#include "platform/diagnostics/shutter_log.h"

namespace Game {

// The member initializers have already made these two and the event pools that Add needs. Being
// added first, they come ahead of any view.
WorldParts::WorldParts() {
    Add(context);
    Add(buttons);
}

void WorldParts::AddNoteRenderers(const ScenePtr& scene, bool cycleLaserColors) {
    Add(MakeNoteRenderer(scene, context->GetHiSpeedParams(), context->GetLaneMorphingDetail()));
    Add(MakeMeasureSignRenderer(scene, context->GetHiSpeedParams(), context->GetLaneMorphingDetail()));
    Add(MakeTumamiRenderer(scene, cycleLaserColors));
}

// The returned function holds this object by pointer and must not outlive it. Each call adds the
// views again, so it is meant for one call.
std::function<void()> WorldParts::MakeFieldViews(const ScenePtr& scene,
                                                 const std::shared_ptr<const GameInputTumamiPair>& knobs,
                                                 const FrameChoice& frames, const std::shared_ptr<ScreenCover>& cover) {
    const FieldAngles angles = GetAngles();
    const auto morphing = context->GetLaneMorphingDetail();
    std::vector<std::function<void()>> adds;
    // Each keeps its own type, by which Add wires it.
    const auto add = [&](const char* name, auto view) {
        adds.emplace_back([this, name, view = std::move(view)] {
            Add(view);
            ShutterLog::Printf(" Created %s", name);
        });
    };
    add("Lane View", MakeGameLaneView(scene, buttons, morphing, context->GetGameFlags()));
    add("Cursor View", MakeTumamiCursorView(scene, angles));
    add("Bomb View", MakeGameJudgeBombView(scene, angles.screen, morphing));
    add("Cursor Bomb View", MakeGameJudgeTumamiBombView(scene, angles));
    add("Combo View", MakeGameJudgeComboView());
    add("Cursor Notice", MakeGameTumamiNotifyView());
    add("Qorvan View", MakeGameQorvanFrameView(scene, angles, buttons, knobs, frames, cover));
    add("JudgeLine View", MakeGameJudgeLineView(scene, angles, frames));
    return [adds = std::move(adds)] {
        for (const auto& addView : adds)
            addView();
    };
}

// A component must not call Add from its Update: growing the list would invalidate this loop.
void WorldParts::UpdateComponents() const {
    for (const auto& component : m_components)
        component->Update();
}

void WorldParts::DrawComponents() const {
    for (const auto& component : m_components)
        component->Draw();
    // Comes last, so events raised while the components draw are still handled in this pass.
    drawEvents->Draw();
}

}  // namespace Game

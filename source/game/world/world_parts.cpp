#include "game/world/world_parts.h"

#include "platform/diagnostics/shutter_log.h"

namespace Game {

WorldParts::WorldParts() {
    Add(context);
    Add(buttons);
}

void WorldParts::AddNoteRenderers(const ScenePtr& scene, bool cycleLaserColors) {
    Add(MakeNoteRenderer(scene, context->GetHiSpeedParams(), context->GetLaneMorphingDetail()));
    Add(MakeMeasureSignRenderer(scene, context->GetHiSpeedParams(), context->GetLaneMorphingDetail()));
    Add(MakeTumamiRenderer(scene, cycleLaserColors));
}

void WorldParts::AddFieldViews(const ScenePtr& scene, const std::shared_ptr<const GameInputTumamiPair>& knobs,
                               const FrameChoice& frames, const std::shared_ptr<ScreenCover>& cover) {
    const FieldAngles angles = GetAngles();
    const auto morphing = context->GetLaneMorphingDetail();
    const auto add = [&](const char* name, const auto& view) {
        Add(view);
        ShutterLog::Printf(" Created %s", name);
    };
    add("Lane View", MakeGameLaneView(scene, buttons, morphing, context->GetGameFlags()));
    add("Cursor View", MakeTumamiCursorView(scene, angles));
    add("Bomb View", MakeGameJudgeBombView(scene, angles.screen, morphing));
    add("Cursor Bomb View", MakeGameJudgeTumamiBombView(scene, angles));
    add("Combo View", MakeGameJudgeComboView());
    add("Cursor Notice", MakeGameTumamiNotifyView());
    add("Qorvan View", MakeGameQorvanFrameView(scene, angles, buttons, knobs, frames, cover));
    add("JudgeLine View", MakeGameJudgeLineView(scene, angles, frames));
}

void WorldParts::UpdateComponents() const {
    for (const auto& component : m_components)
        component->Update();
}

void WorldParts::DrawComponents() const {
    for (const auto& component : m_components)
        component->Draw();
    drawEvents->Draw();
}

}  // namespace Game

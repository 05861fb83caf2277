#include "game/world/world_parts.h"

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

/*
 * Runs the character models alongside the 2D engine. Start sets up the runtime and hooks two
 * callbacks into the draw lists: one draws the models of a priority, the other counts down pending
 * releases in the End list. Update steps the models between those draws, and Release undoes the
 * start.
 */
#include "live2d/character_models.h"

#include <utility>

#include "live2d/crew/async_crew_component.h"
#include "live2d/model/model_manager.h"
#include "live2d/model/model_runtime.h"
#include "qz2d/immortal.h"
#include "qz2d/types.h"

namespace {

void DrawLive2DModelsCallback(int priority) {
    LAppRuntime::GetInstance().DrawModelsAtPriority(priority);
}

void ProcessModelReleaseCallback(int) {
    LAppLive2DManager::GetInstance().CountDownReleases();
}

}  // namespace

CLive2DManager& CLive2DManager::GetInstance() {
    static auto& manager = QZ2D::MakeImmortal<CLive2DManager>();
    return manager;
}

void CLive2DManager::Start(gfx::Device& device) {
    if (std::exchange(m_running, true))
        return;
    LAppRuntime::GetInstance().Initialize(device);
    m_drawHook = QZ2D::AddDrawCallback(QZ2D::DrawList::PreLevel, QZ2D::kMainScreenGroup, DrawLive2DModelsCallback,
                                       &LAppLive2DManager::GetInstance().GetGroupPriorities());
    m_releaseHook = QZ2D::AddDrawCallback(QZ2D::DrawList::End, QZ2D::kMainScreenGroup, ProcessModelReleaseCallback);
}

void CLive2DManager::Update(float frameSeconds) {
    UpdateAllLive2DAsyncCrewComponents();
    LAppLive2DManager::GetInstance().UpdateModels(frameSeconds);
}

void CLive2DManager::Release() {
    if (!std::exchange(m_running, false))
        return;
    // The hooks go first, so that no callback reaches a runtime that is already disposed of. The
    // components then let go of their models before the manager deletes the released ones.
    m_releaseHook = {};
    m_drawHook = {};
    live2d::UnloadAllLive2DAsyncCrewComponents();
    LAppLive2DManager::GetInstance().DeleteReleasedModels();
    LAppRuntime::GetInstance().Dispose();
}

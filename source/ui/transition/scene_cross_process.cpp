/*
 * Sets up, updates and takes down the shared shutter and stage loading screen.
 */
#include "ui/transition/scene_cross_process.h"

#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

bool CSceneCrossProcess::Attach() {
    constexpr QZ2D::Priority kShutterPriority = 23;
    // Initialize returns true even without a layout, so a missing one does not stop the process.
    return ui::GetShutter().Initialize(kShutterPriority);
}

void CSceneCrossProcess::Detach() {
    ui::GetShutter().Release();
    ui::GetStageLoading().Reset();
}

void CSceneCrossProcess::Update() {
    ui::GetStageLoading().Update();
    ui::GetShutter().Update();
}

void CSceneCrossProcess::Draw() {
    ui::GetStageLoading().Draw();
}

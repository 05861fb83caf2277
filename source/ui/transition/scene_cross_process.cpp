#include "ui/transition/scene_cross_process.h"

#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

bool CSceneCrossProcess::Attach() {
    constexpr QZ2D::Priority kShutterPriority = 23;
    return GetShutter().Initialize(kShutterPriority);
}

void CSceneCrossProcess::Detach() {
    GetShutter().Release();
    GetStageLoading().Reset();
}

void CSceneCrossProcess::Update() {
    GetStageLoading().Update();
    GetShutter().Update();
}

void CSceneCrossProcess::Draw() {
    GetStageLoading().Draw();
}

#include "ui/transition/scene_cross_process.h"

#include "ui/transition/shutter.h"

bool CSceneCrossProcess::Attach() {
    constexpr QZ2D::Priority kShutterPriority = 23;
    return GetShutter().Initialize(kShutterPriority);
}

void CSceneCrossProcess::Detach() {
    GetShutter().Release();
}

void CSceneCrossProcess::Update() {
    GetShutter().Update();
}

/*
 * Holds the device and shaders that all models draw with. Initialize must come before drawing, and
 * DrawModelsAtPriority passes both on to the manager's DrawGroup.
 */
#include "live2d/model/model_runtime.h"

#include "host/gfx/capture.h"
#include "host/puppet/prepared_draws.h"
#include "live2d/model/model_manager.h"
#include "live2d/model/model_platform.h"
#include "qz2d/immortal.h"

LAppRuntime& LAppRuntime::GetInstance() {
    static auto& runtime = QZ2D::MakeImmortal<LAppRuntime>();
    return runtime;
}

void LAppRuntime::Initialize(gfx::Device& device) {
    LAppPlatform::Log("START");
    m_device = &device;
    // Drawn, the first model's frame would otherwise build the driver's code for its states.
    if (gfx::IsScreenDrawing())
        puppet::PrepareModelDraws(device, m_shaders);
    LAppPlatform::Log("StartUp() is complete");
}

void LAppRuntime::Dispose() {
    m_shaders = {};
    // Without a device DrawModelsAtPriority does nothing, so a draw call after this is ignored
    // until Initialize runs again.
    m_device = nullptr;
    LAppPlatform::Log("Dispose() is complete");
}

void LAppRuntime::DrawModelsAtPriority(int priority) {
    if (m_device)
        LAppLive2DManager::GetInstance().DrawGroup(priority, *m_device, m_shaders, m_viewMatrix);
}

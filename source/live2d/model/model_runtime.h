#pragma once

#include "host/puppet/renderer.h"
#include "live2d/model/texture_manager.h"

/// What all models share: the device, the shaders and the textures.
class LAppRuntime {
public:
    static LAppRuntime& GetInstance();

    void Initialize(gfx::Device& device);
    void Dispose();
    void DrawModelsAtPriority(int priority);

    LAppTextureManager& GetTextureManager() { return m_textures; }

private:
    gfx::Device* m_device = nullptr;
    puppet::Matrix m_viewMatrix;
    puppet::ShaderCache m_shaders;
    LAppTextureManager m_textures;
};

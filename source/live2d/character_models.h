#pragma once

#include "host/gfx/types.h"
#include "qz2d/render/draw_callbacks.h"

/// Ties the character models into the application: they are drawn among the main screen's layers while it runs.
class CLive2DManager {
public:
    static CLive2DManager& GetInstance();

    /// After the 2D engine's start. Does nothing while it runs.
    void Start(gfx::Device& device);
    /// Once a frame, after the scenes: steps the crew loads and then the models.
    void Update(float frameSeconds);
    /// Waits for the loads and deletes the models. Does nothing unless it runs.
    void Release();

private:
    bool m_running = false;
    QZ2D::DrawHook m_drawHook;
    QZ2D::DrawHook m_releaseHook;
};

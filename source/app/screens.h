#pragma once

#include <cstdint>
#include <memory>

#include "host/display/monitors.h"
#include "host/display/window.h"
#include "host/gfx/types.h"

namespace gfx {
class Device;
}

/// The windows, the graphics device and what both screens are drawn into. Main thread only.
class CScreens {
public:
    explicit CScreens(display::WindowProcedure windowProcedure);
    ~CScreens();

    /// Chooses the display modes and the frame pacing, and makes the render resources anew. A second call keeps the
    /// windows and the device. A failure is logged.
    bool InitD3D(bool twoScreens, bool subVsync);
    void Close();

    gfx::Device& GetDevice() const { return *m_device; }

    /// Decides whether the sub screen shows this frame. With vertical sync it shows every second one, and what
    /// would be drawn into it in the frames between is left out, as nobody would see it.
    void BeginFrame();
    /// Makes a screen's own target the current one, and clears it. The sub screen has one even without a window.
    void BeginScreen(display::Screen screen, gfx::Color clearColor);
    /// A sub screen that drew what it drew the frame before is neither copied nor shown: its window still shows it.
    void CopyToBackBuffers();
    void Present();

private:
    struct Output {
        std::unique_ptr<display::Window> window;
        gfx::SwapChainPtr swapChain;
        gfx::TexturePtr target;
        gfx::DepthStencilPtr depthStencil;
    };

    void OpenWindow(Output& output, display::Screen screen, const display::ScreenMode& mode);
    bool CreateSwapChain(Output& output, const display::ScreenMode& mode, bool verticalSync);
    static bool CreateTargets(Output& output, int width, int height, gfx::Format format);
    void ReleaseRenderResources();

    display::WindowProcedure m_windowProcedure;
    std::unique_ptr<gfx::Device> m_device;
    Output m_main;
    Output m_sub;
    std::uint32_t m_subFrameCount = 0;
    bool m_subRests = false;
    /// The sub screen's frames in a row whose draws were all the frame before's, and whether this one is among those
    /// that its window is left showing.
    std::uint32_t m_subFramesKept = 0;
    bool m_subStill = false;
};

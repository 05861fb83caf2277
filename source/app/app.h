#pragma once

#include <memory>

#include "app/app_scene_host.h"
#include "app/screens.h"

class CProcessDispatcher;
class CVideoLibraryImpl;

/// The one application object. Main thread only.
class CApp {
public:
    CApp();
    ~CApp();

    // In app.cpp.
    bool Init();
    void Term();

    // In main_loop.cpp.
    /// Runs frames until the main window is closed, or the platform asks for the end.
    void Run();
    /// False once the application is to end.
    bool RunFrame();

private:
    bool InitSystems();
    bool InitProcesses();
    void HandleWindowMessage(display::Window& window, const display::Message& message);

    void Update();
    void WatchHeadphones();
    void Render();
    void ReinitializeDisplayOnRequest();

    CScreens m_screens;
    CAppSceneHost m_sceneHost;
    std::unique_ptr<CProcessDispatcher> m_dispatcher;
    std::unique_ptr<CVideoLibraryImpl> m_videoLibrary;
    bool m_headphonesConnected = false;
    bool m_quit = false;
};

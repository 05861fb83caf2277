#include <SDL.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "host/display/desktop/event_thread.h"
#include "host/display/desktop/event_translator.h"
#include "host/display/desktop/lost_display.h"
#include "host/display/output.h"
#include "host/zel/log.h"

namespace display {
namespace {

constexpr Area kFallbackDesktop = {0, 0, 1920, 1080};
constexpr const char* kRenderNodeFolder = "/dev/dri";
constexpr std::string_view kRenderNodePrefix = "renderD";
constexpr const char* kNvidiaDevice = "/dev/nvidia0";

constexpr std::pair<const char*, const char*> kHints[] = {
    {SDL_HINT_NO_SIGNAL_HANDLERS, "1"},
    {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0"},
    {SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"},
    {SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"},
    {SDL_HINT_TOUCH_MOUSE_EVENTS, "0"},
    {SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"},
};

constexpr std::pair<SDL_GLattr, int> kGlAttributes[] = {
    {SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajorVersion},
    {SDL_GL_CONTEXT_MINOR_VERSION, kGlMinorVersion},
    {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE},
    {SDL_GL_RED_SIZE, 8},
    {SDL_GL_GREEN_SIZE, 8},
    {SDL_GL_BLUE_SIZE, 8},
    {SDL_GL_DEPTH_SIZE, 0},
};

/// SDL falls back on a driver that shows nothing; that is a display only for one who asked for it.
bool HasRealOrChosenDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return SDL_GetHint(SDL_HINT_VIDEODRIVER) || (driver != "offscreen" && driver != "dummy");
}

/// Asked first, because SDL's search for a display complains on standard error.
bool IsDisplayNamed() {
    return SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY") || SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

/// A render node of the kernel's, or NVIDIA's own device: without either, OpenGL is drawn by the processor.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kRenderNodeFolder, error)) {
        if (entry.path().filename().string().starts_with(kRenderNodePrefix))
            return true;
    }
    return std::filesystem::exists(kNvidiaDevice, error);
}

/// A context of its own on a window of its own that is never shown, since a window is current on one thread at a time.
class DesktopSharedContext final : public SharedContext {
public:
    DesktopSharedContext(EventThread& thread, SDL_Window* window, SDL_GLContext context)
        : m_thread(thread), m_window(window), m_context(context) {}
    ~DesktopSharedContext() override {
        SDL_GL_DeleteContext(m_context);
        m_thread.Call([this] { SDL_DestroyWindow(m_window); });
    }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void ReleaseCurrent() override { SDL_GL_MakeCurrent(nullptr, nullptr); }

private:
    EventThread& m_thread;
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

/// A context of its own on a window that the output keeps.
class DesktopWindowContext final : public WindowContext {
public:
    DesktopWindowContext(const DesktopWindow& window, SDL_GLContext context) : m_window(window), m_context(context) {}
    ~DesktopWindowContext() override { SDL_GL_DeleteContext(m_context); }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window.Handle(), m_context) == 0; }
    void ReleaseCurrent() override { SDL_GL_MakeCurrent(nullptr, nullptr); }
    void Swap() override { SDL_GL_SwapWindow(m_window.Handle()); }

private:
    const DesktopWindow& m_window;
    SDL_GLContext m_context;
};

/// Windows on the user's desktop. The event thread makes and pumps them; the drawing thread only
/// binds and swaps.
class DesktopOutput final : public Output {
public:
    ~DesktopOutput() override {
        m_thread.Call([this] { Stop(); });
    }

    std::string Open() {
        std::string error;
        m_thread.Call([&] {
            // In software, changing between two windows is several times dearer through GLX than through EGL. A
            // machine without a graphics device draws in software, so it starts with EGL rather than learn it from a
            // first context, which costs a fifth of a second.
            const bool expectsSoftware = !HasGraphicsDevice();
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, expectsSoftware ? "1" : "0");
            error = Start();
            if (expectsSoftware) {
                if (!error.empty())
                    error = Restart(false);
                return;
            }
            const bool isSlow = error.empty() && IsSoftware() && std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
            if (isSlow && !Restart(true).empty())
                error = Restart(false);
        });
        return error;
    }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_anchor, m_context) == 0; }
    void ReleaseCurrent() override { SDL_GL_MakeCurrent(nullptr, nullptr); }

    std::unique_ptr<SharedContext> CreateSharedContext() override {
        SDL_Window* window = nullptr;
        m_thread.Call([&] { window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN); });
        if (!window)
            return nullptr;
        // The new context is made current where it is made, which is where the output's is.
        SDL_Window* const bound = SDL_GL_GetCurrentWindow();
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        const SDL_GLContext context = SDL_GL_CreateContext(window);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        SDL_GL_MakeCurrent(bound, m_context);
        if (!context) {
            m_thread.Call([&] { SDL_DestroyWindow(window); });
            return nullptr;
        }
        return std::make_unique<DesktopSharedContext>(m_thread, window, context);
    }

    std::unique_ptr<WindowContext> CreateWindowContext(Screen screen) override {
        // A graphics processor swaps without the drawing thread; a software driver hands the display the window's
        // picture as it swaps.
        const auto& window = WindowOf(screen);
        if (!window || !IsSoftware())
            return nullptr;
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        const SDL_GLContext context = SDL_GL_CreateContext(window->Handle());
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        if (!context) {
            Attach();
            return nullptr;
        }
        // Swaps never wait for the blank where a window has a thread of its own; the interval may be the context's.
        SDL_GL_SetSwapInterval(0);
        // The new context was made current on the window; the output's own goes back to the window never shown.
        Attach();
        return std::make_unique<DesktopWindowContext>(*window, context);
    }

    bool OpenWindow(const WindowDesc& desc) override {
        auto& window = WindowOf(desc.screen);
        m_thread.Call([&] {
            window = DesktopWindow::Create(desc);
            if (!window) {
                zel_log_warning("display", "Cannot open the window \"%s\": %s", desc.title.c_str(), SDL_GetError());
                return;
            }
            Arrange();
            if (const auto& main = WindowOf(Screen::Main); main && desc.foreground)
                SDL_RaiseWindow(main->Handle());
        });
        return window != nullptr;
    }

    void CloseWindow(Screen screen) override {
        auto& window = WindowOf(screen);
        if (window && SDL_GL_GetCurrentWindow() == window->Handle())
            Attach();
        m_thread.Call([&] { window.reset(); });
        m_interval.reset();
    }

    std::optional<Size> BindWindow(Screen screen) override {
        const auto& window = WindowOf(screen);
        const auto size = window ? window->DrawableSize() : std::nullopt;
        return size && SDL_GL_MakeCurrent(window->Handle(), m_context) == 0 ? size : std::nullopt;
    }

    void Swap(Screen screen, bool waitForBlank) override {
        // Drivers differ in whether the interval belongs to the window or to the context.
        if (const Interval wanted = {screen, waitForBlank}; m_interval != wanted) {
            SDL_GL_SetSwapInterval(waitForBlank ? 1 : 0);
            m_interval = wanted;
        }
        SDL_GL_SwapWindow(WindowOf(screen)->Handle());
    }

    int SwapRate() const override { return m_canWaitForBlank ? m_desktopHertz.load() : 0; }

private:
    using Interval = std::pair<Screen, bool>;

    std::unique_ptr<DesktopWindow>& WindowOf(Screen screen) { return m_windows[static_cast<int>(screen)]; }

    std::string Start() {
        for (const auto& [name, value] : kHints)
            SDL_SetHint(name, value);
        m_started = IsDisplayNamed() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!m_started || !HasRealOrChosenDriver())
            return "There is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one).";
        WatchForLostDisplay();
        m_hasJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        SDL_StopTextInput();

        for (const auto& [attribute, value] : kGlAttributes)
            SDL_GL_SetAttribute(attribute, value);
        m_anchor = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_context = m_anchor ? SDL_GL_CreateContext(m_anchor) : nullptr;
        if (!m_context)
            return std::string("The display does not offer OpenGL 3.3: ") + SDL_GetError();
        ReadRenderer();
        m_canWaitForBlank = !IsSoftware() && SDL_GL_SetSwapInterval(1) == 0;
        Detach();
        ReadDesktopRate();
        return {};
    }

    std::string Restart(bool withEgl) {
        Stop();
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, withEgl ? "1" : "0");
        return Start();
    }

    void Stop() {
        m_windows = {};
        if (m_context)
            SDL_GL_DeleteContext(std::exchange(m_context, nullptr));
        if (m_anchor)
            SDL_DestroyWindow(std::exchange(m_anchor, nullptr));
        if (std::exchange(m_hasJoysticks, false))
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        if (std::exchange(m_started, false))
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Pump() {
        if (!m_started)
            return;
        for (SDL_Event event; SDL_PollEvent(&event);) {
            m_translator.Translate(event);
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                ReadDesktopRate();
        }
        for (const auto& window : m_windows) {
            if (window)
                window->KeepAspect();
        }
    }

    void Arrange() {
        std::vector<Size> pictures;
        for (const auto& window : m_windows) {
            if (window)
                pictures.push_back(window->Picture());
        }
        SDL_Rect bounds;
        const Area desktop = SDL_GetDisplayUsableBounds(0, &bounds) == 0 ? Area{bounds.x, bounds.y, bounds.w, bounds.h}
                                                                         : kFallbackDesktop;
        const std::vector<Area> areas = ArrangeSideBySide(pictures, desktop);
        auto area = areas.begin();
        for (const auto& window : m_windows) {
            if (window)
                window->Place(*area++);
        }
    }

    void ReadDesktopRate() {
        const auto& main = WindowOf(Screen::Main);
        SDL_DisplayMode mode;
        const int index = main ? SDL_GetWindowDisplayIndex(main->Handle()) : 0;
        m_desktopHertz = SDL_GetCurrentDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
    }

    bool m_started = false;
    bool m_hasJoysticks = false;
    bool m_canWaitForBlank = false;
    std::atomic<int> m_desktopHertz = 0;
    /// A window that is never shown, for the context to be current on while no other exists.
    SDL_Window* m_anchor = nullptr;
    SDL_GLContext m_context = nullptr;
    DesktopWindows m_windows;
    std::optional<Interval> m_interval;
    EventTranslator m_translator{m_windows};
    EventThread m_thread{[this] { Pump(); }};
};

}  // namespace

std::shared_ptr<Output> CreateDesktopOutput(std::string& error) {
    auto output = std::make_shared<DesktopOutput>();
    error = output->Open();
    return error.empty() ? output : nullptr;
}

}  // namespace display

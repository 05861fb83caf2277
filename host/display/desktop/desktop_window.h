#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "host/display/layout.h"
#include "host/display/window.h"

namespace display {

/// One screen's window on the desktop. It lives on the event thread; `Handle` and `DrawableSize`
/// serve the drawing thread too.
class DesktopWindow {
public:
    /// Hidden until it is placed. Null when SDL refuses.
    static std::unique_ptr<DesktopWindow> Create(const WindowDesc& desc);

    DesktopWindow(SDL_Window* handle, const WindowDesc& desc);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* Handle() const { return m_handle; }
    Screen GetScreen() const { return m_screen; }
    Size Picture() const { return m_picture; }
    /// In pixels; nothing while it is minimised.
    std::optional<Size> DrawableSize() const;

    void Place(const Area& area);
    void HandleEvent(const SDL_WindowEvent& event);
    /// Once the user has stopped resizing, trims the window to the picture's shape.
    void KeepAspect();

    /// The window's size in the desktop's units, which is what pointer events use.
    Size WindowSize() const;
    SDL_Point ToPicture(float x, float y) const;

private:
    void ReadDrawableSize();

    SDL_Window* m_handle;
    Screen m_screen;
    Size m_picture;
    std::atomic<Size> m_drawable;
    std::atomic<bool> m_minimised = false;
    std::optional<std::chrono::steady_clock::time_point> m_resizedAt;
    Size m_trimmedFrom;
};

}  // namespace display

/*
 * Keeps one SDL window, created hidden and shown by Place. Size events refresh an atomic copy of
 * the drawable size, which the drawing thread reads without asking SDL, and restart a timer.
 * KeepAspect polls that timer and trims the window once it runs out. Trimming and pointer mapping
 * both rely on FitInside, so they agree on where the picture lies.
 */
#include "host/display/desktop/desktop_window.h"

#include <cmath>

namespace display {
namespace {

constexpr std::chrono::milliseconds kResizeSettleTime(400);
// Divides the picture's size to get the window's minimum: a picture 800 wide can shrink to 100.
constexpr int kSmallestFraction = 8;

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Create(const WindowDesc& desc) {
    SDL_Window* handle =
        SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width, desc.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return handle ? std::make_unique<DesktopWindow>(handle, desc) : nullptr;
}

DesktopWindow::DesktopWindow(SDL_Window* handle, const WindowDesc& desc)
    : m_handle(handle), m_screen(desc.screen), m_picture{desc.width, desc.height} {
    SDL_SetWindowMinimumSize(m_handle, desc.width / kSmallestFraction, desc.height / kSmallestFraction);
    ReadDrawableSize();
}

DesktopWindow::~DesktopWindow() {
    SDL_DestroyWindow(m_handle);
}

std::optional<Size> DesktopWindow::DrawableSize() const {
    return m_minimised ? std::nullopt : std::optional(m_drawable.load());
}

void DesktopWindow::Place(const Area& area) {
    SDL_SetWindowSize(m_handle, area.width, area.height);
    SDL_SetWindowPosition(m_handle, area.x, area.y);
    SDL_ShowWindow(m_handle);
    // Read at once, so the drawing thread need not wait for the size event to be pumped.
    ReadDrawableSize();
}

void DesktopWindow::HandleEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ReadDrawableSize();
            m_resizedAt = std::chrono::steady_clock::now();
            break;
        case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: m_minimised = false; break;
        case SDL_WINDOWEVENT_CLOSE: PostMessage(m_screen, {.type = MessageType::Close}); break;
        default: break;
    }
}

void DesktopWindow::KeepAspect() {
    if (!m_resizedAt || std::chrono::steady_clock::now() - *m_resizedAt < kResizeSettleTime)
        return;
    // Disarmed before the checks below, so each burst of resizing is judged once.
    m_resizedAt.reset();

    // A window manager that insists on a size is not fought: the picture gets black borders there.
    const Size size = WindowSize();
    if ((SDL_GetWindowFlags(m_handle) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) || size == m_trimmedFrom)
        return;
    const Area fitted = FitInside(m_picture, size);
    if (size.width - fitted.width > 1 || size.height - fitted.height > 1) {
        // SDL_SetWindowSize raises a size event of its own, which arms the timer again. If the
        // window manager has put the old size back by then, it equals this one and KeepAspect
        // gives up instead of resizing for ever.
        m_trimmedFrom = size;
        SDL_SetWindowSize(m_handle, fitted.width, fitted.height);
    }
}

Size DesktopWindow::WindowSize() const {
    Size size;
    SDL_GetWindowSize(m_handle, &size.width, &size.height);
    return size;
}

SDL_Point DesktopWindow::ToPicture(float x, float y) const {
    const Area shown = FitInside(m_picture, WindowSize());
    // Rounds down, not towards zero, so a point in the left or top border stays negative. With the
    // picture shown from x = 100 at twice its size, x = 99 gives -0.5 and so -1; a plain cast
    // would give 0, inside the picture.
    return {static_cast<int>(std::floor((x - shown.x) * m_picture.width / shown.width)),
            static_cast<int>(std::floor((y - shown.y) * m_picture.height / shown.height))};
}

void DesktopWindow::ReadDrawableSize() {
    Size size;
    SDL_GL_GetDrawableSize(m_handle, &size.width, &size.height);
    m_drawable = size;
}

}  // namespace display

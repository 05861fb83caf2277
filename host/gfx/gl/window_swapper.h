#pragma once

#include <atomic>
#include <memory>

#include "host/display/output.h"
#include "host/zel/thread.h"

namespace gfx::gl {

/// Swaps a screen's window from a thread of its own. A software rasteriser's swap hands the window's whole picture to
/// the display and returns once the display has taken it, during which the device's thread would draw nothing. Here
/// the device's thread copies the frame onto the window as before, marks the point in its commands after which the
/// copy is drawn, and leaves the window; this thread waits for that point, takes the window, swaps it and leaves it
/// again, while the device's thread draws the next frame. Only the swap runs here, as a software driver's contexts
/// are not safe to draw with from several threads at once. Its looks at that point take turns in the driver with the
/// other threads, giving way to them; the swap takes none: it uses the window, which no other thread holds until it is
/// left, through this thread's context, which draws nothing, and a turn would keep the device's thread out of the
/// driver for as long as the display takes the picture.
class WindowSwapper {
public:
    /// Null when the window has no context of its own to be swapped through.
    static std::unique_ptr<WindowSwapper> Start(display::Output& output, display::Screen screen);

    explicit WindowSwapper(std::unique_ptr<display::WindowContext> context);
    /// After the swap handed over is made.
    ~WindowSwapper();
    WindowSwapper(const WindowSwapper&) = delete;
    WindowSwapper& operator=(const WindowSwapper&) = delete;

    /// False when the thread could not make its context current on the window.
    bool IsWorking() const { return m_working; }
    /// Waits until the window is left by the last swap, before the device's thread takes it again.
    void AwaitWindow();
    /// Hands the window over, once the device's thread has left it, to be swapped when the commands before `drawn`
    /// (a fence of the device's) are done. The fence is deleted once waited for; without one, the window is only
    /// given back.
    void Swap(void* drawn);
    /// After `AwaitWindow`: whether the commands before the last swap's fence were seen done.
    bool LastDrawn() const { return m_lastDrawn; }

private:
    void Run();

    std::unique_ptr<display::WindowContext> m_context;
    /// Posted once the window is left after a swap.
    zel::Semaphore m_free{1};
    zel::Semaphore m_handedOver;
    zel::Event m_started;
    void* m_drawn = nullptr;
    std::atomic<bool> m_working = false;
    std::atomic<bool> m_lastDrawn = false;
    std::atomic<bool> m_stopping = false;
    zel::Thread m_thread;
};

}  // namespace gfx::gl

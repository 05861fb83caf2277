#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/display/context.h"
#include "host/display/display.h"
#include "host/display/layout.h"

namespace display {

struct WindowDesc;

inline constexpr int kGlMajorVersion = 3;
inline constexpr int kGlMinorVersion = 3;

/// A second context that shares the objects of an output's, for a thread of the graphics device's own.
class SharedContext : public Context {};

/// A second context that shares the objects of an output's and is made current on a screen's window, for a thread
/// that swaps the window's buffers while the output's own context draws the next frame.
class WindowContext : public SharedContext {
public:
    /// Shows what the window's framebuffer holds, without waiting for the display's blank.
    virtual void Swap() = 0;
};

/// An OpenGL context and what it can show its pictures on. Only the graphics device uses it.
class Output : public Context {
public:
    /// Called while the output's context is current, which it stays; null when the system offers none. It must go
    /// before the output does.
    virtual std::unique_ptr<SharedContext> CreateSharedContext() { return nullptr; }
    /// The same on the screen's open window, which it must not outlast; null when there is none, or where the
    /// window's swaps are not worth a thread of their own. The output's own context is left on the window never
    /// shown, as a window can be current on one thread at a time.
    virtual std::unique_ptr<WindowContext> CreateWindowContext(Screen /*screen*/) { return nullptr; }

    virtual bool OpenWindow(const WindowDesc& desc) = 0;
    virtual void CloseWindow(Screen screen) = 0;

    /// Makes the default framebuffer that of the screen's window and gives its size in pixels;
    /// nothing when there is nothing to be seen.
    virtual std::optional<Size> BindWindow(Screen screen) = 0;
    /// Shows the bound window's framebuffer.
    virtual void Swap(Screen screen, bool waitForBlank) = 0;

    /// The rate at which a swap that waits for the blank returns; 0 when swaps cannot pace.
    virtual int SwapRate() const = 0;

    const std::string& Renderer() const { return m_renderer; }
    bool IsSoftware() const;

protected:
    /// While the context is current.
    void ReadRenderer();

private:
    std::string m_renderer;
};

/// Null on failure, with the reason in `error`.
std::shared_ptr<Output> CreateHeadlessOutput(std::string& error);
std::shared_ptr<Output> CreateDesktopOutput(std::string& error);

/// Makes an output made elsewhere the one that is open, as `Open` does its own.
void Open(std::shared_ptr<Output> output);

/// The output that is open, if any.
std::shared_ptr<Output> CurrentOutput();

/// The same, or else a headless one that lasts while it is held. Logs a failure.
std::shared_ptr<Output> AcquireOutput();

}  // namespace display

#include "host/gfx/gl/window_swapper.h"

#include <epoxy/gl.h>

#include <chrono>
#include <utility>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/fence_wait.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/log.h"

namespace gfx::gl {
namespace {

/// Long enough for any frame to be drawn; a wait that runs out swaps what there is.
constexpr auto kDrawnWithin = std::chrono::seconds(1);

}  // namespace

std::unique_ptr<WindowSwapper> WindowSwapper::Start(display::Output& output, display::Screen screen) {
    std::unique_ptr<display::WindowContext> context;
    {
        // A software renderer starts the threads of a context with it.
        const zel::AllProcessors forTheRenderer;
        context = output.CreateWindowContext(screen);
    }
    if (!context)
        return nullptr;
    auto swapper = std::make_unique<WindowSwapper>(std::move(context));
    if (!swapper->IsWorking()) {
        zel_log_warning("gfx",
                        "A window's context cannot be made current on a thread of its own; it is swapped as "
                        "it is drawn.");
        return nullptr;
    }
    return swapper;
}

WindowSwapper::WindowSwapper(std::unique_ptr<display::WindowContext> context) : m_context(std::move(context)) {
    m_thread = zel::Thread("window swapper", [this] { Run(); });
    if (m_thread.Joinable())
        m_started.Wait();
}

WindowSwapper::~WindowSwapper() {
    if (!m_thread.Joinable())
        return;
    if (m_working)
        m_free.Wait();
    m_stopping = true;
    m_handedOver.Post();
    m_thread.Join();
}

void WindowSwapper::AwaitWindow() {
    m_free.Wait();
}

void WindowSwapper::Swap(void* drawn) {
    m_drawn = drawn;
    m_handedOver.Post();
}

void WindowSwapper::Run() {
    DriverTurn::GiveWayOnThisThread();
    // Made current once, to learn whether it can be, and left until each swap takes the window.
    m_working = m_context->Attach();
    if (m_working)
        m_context->Detach();
    m_started.Set();
    if (!m_working)
        return;
    while (m_handedOver.Wait() && !m_stopping) {
        const auto drawn = static_cast<GLsync>(std::exchange(m_drawn, nullptr));
        const zel::GraphicsDriverCalls driver;
        m_lastDrawn = false;
        if (drawn && m_context->Attach()) {
            m_lastDrawn = AwaitFence(drawn, kDrawnWithin);
            // Outside a turn: the window's own context, which draws nothing, hands the window's picture to the
            // display, and the device's thread keeps out of the window until it is left.
            m_context->Swap();
            m_context->Detach();
        }
        m_free.Post();
    }
}

}  // namespace gfx::gl

/*
 * Registers at most one window for each screen and carries messages to its procedure. Any thread
 * may put messages in a locked queue, which the main thread empties in `PumpMessages`. A request
 * to close goes by an atomic flag instead, as a signal handler must not take a mutex.
 */
#include "host/display/window.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "host/display/output.h"

namespace display {
namespace {

struct Posted {
    Screen screen;
    Message message;
};

// Does not own the windows. It has no lock, so only the main thread may touch it.
std::array<Window*, kScreenCount> g_windows{};
std::atomic<bool> g_closeRequested = false;
std::mutex g_queueMutex;
std::deque<Posted> g_queue;

Window*& WindowOf(Screen screen) {
    return g_windows[static_cast<int>(screen)];
}

std::optional<Posted> TakeMessage() {
    // The lock ends with this call, before the procedure runs, so a procedure may itself post
    // messages; the same pump delivers them.
    const std::scoped_lock lock(g_queueMutex);
    if (g_queue.empty())
        return std::nullopt;
    const Posted posted = g_queue.front();
    g_queue.pop_front();
    return posted;
}

bool IsSameMove(const Posted& earlier, Screen screen, const Message& message) {
    return message.type == MessageType::MouseMove && earlier.message.type == message.type && earlier.screen == screen &&
           earlier.message.keyState == message.keyState;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, WindowProcedure procedure) {
    if (WindowOf(desc.screen) || desc.width <= 0 || desc.height <= 0)
        return nullptr;
    // Without an open output the window still comes into being, as an object only.
    if (const auto output = CurrentOutput(); output && !output->OpenWindow(desc))
        return nullptr;
    auto window = std::make_unique<Window>(desc, std::move(procedure));
    // Registered before `Create` is sent, so the screen counts as taken while the procedure runs.
    // The caller does not have its pointer yet at that time.
    WindowOf(desc.screen) = window.get();
    window->Send({.type = MessageType::Create});
    return window;
}

Window::Window(const WindowDesc& desc, WindowProcedure procedure) : m_desc(desc), m_procedure(std::move(procedure)) {}

Window::~Window() {
    // A window built directly by the constructor was never registered and must not close
    // another's.
    if (WindowOf(m_desc.screen) != this)
        return;
    WindowOf(m_desc.screen) = nullptr;
    if (const auto output = CurrentOutput())
        output->CloseWindow(m_desc.screen);
}

void Window::Send(const Message& message) {
    if (m_procedure)
        m_procedure(*this, message);
}

void PumpMessages() {
    while (const auto posted = TakeMessage()) {
        // Looked up anew for each message, because an earlier one may have made the owner release
        // the window.
        if (Window* window = WindowOf(posted->screen))
            window->Send(posted->message);
    }
    // The flag is cleared only once a main window exists, so an early request waits for it.
    if (Window* window = WindowOf(Screen::Main); window && g_closeRequested.exchange(false))
        window->Send({.type = MessageType::Close});
}

void PostMessage(Screen screen, const Message& message) {
    const std::scoped_lock lock(g_queueMutex);
    // Merges only with the newest message: moves to x = 10 and x = 20 leave just 20, but a click
    // between them keeps both, in order.
    if (!g_queue.empty() && IsSameMove(g_queue.back(), screen, message))
        g_queue.pop_back();
    g_queue.push_back({screen, message});
}

void RequestClose() {
    g_closeRequested = true;
}

}  // namespace display

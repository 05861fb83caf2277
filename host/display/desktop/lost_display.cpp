#include "host/display/desktop/lost_display.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "host/zel/log.h"

namespace display {
namespace {

/// The X library as SDL loads it; asked for only if already loaded.
constexpr const char* kX11Library = "libX11.so.6";
/// The Wayland client library as SDL loads it; asked for only if already loaded.
constexpr const char* kWaylandLibrary = "libwayland-client.so.0";

using IoErrorHandler = int (*)(void* connection);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
using GetDisplayError = int (*)(wl_display* display);

std::atomic<bool> g_lost = false;
std::atomic<bool> g_watching = false;

/// The connection is of no further use, and the drawing and event threads may meet the loss together: the first
/// to do so ends the process, before any thread returns into the library. What waits to be saved is written on the
/// way out, by the handlers that its savers leave for a quick exit.
[[noreturn]] void EndForLostDisplay() {
    if (NoteLostDisplay())
        std::quick_exit(kLostDisplayStatus);
    // Another thread is ending the process.
    for (;;)
        pause();
}

int OnLostConnection(void* /*connection*/) {
    EndForLostDisplay();
}

/// The connection to the compositor has failed for good: it is gone, or it broke the protocol.
bool HasLostCompositor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    void* const library = dlopen(kWaylandLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    const auto getError = reinterpret_cast<GetDisplayError>(dlsym(library, "wl_display_get_error"));
    const bool lost = getError && getError(info.info.wl.display) != 0;
    dlclose(library);
    return lost;
}

}  // namespace

void WatchForLostDisplay() {
    if (g_watching)
        return;
    // The reference is kept, so the handler stays in place through SDL's restarts of its video.
    void* const library = dlopen(kX11Library, RTLD_NOW | RTLD_NOLOAD);
    const auto setHandler =
        library ? reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler")) : nullptr;
    if (!setHandler)
        return;
    setHandler(OnLostConnection);
    g_watching = true;
}

void EndIfCompositorLost(SDL_Window* window) {
    if (window && HasLostCompositor(window))
        EndForLostDisplay();
}

bool NoteLostDisplay() {
    if (g_lost.exchange(true))
        return false;
    zel_log_warning("display", "The connection to the display was lost; the game ends without drawing again.");
    return true;
}

}  // namespace display

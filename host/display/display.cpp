/*
 * Keeps the one output that the process draws with and hands it out by shared pointer. Opening
 * stores it in both globals, closing drops both, and a caller of `AcquireOutput` that finds none
 * gets a headless one made on the spot. One mutex guards both pointers, so threads that ask at the
 * same moment share a single output.
 */
#include "host/display/display.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

#include "host/display/output.h"
#include "host/display/vertical_blank.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"

namespace display {
namespace {

constexpr std::array<std::string_view, 5> kSoftwareRenderers = {"llvmpipe", "softpipe", "swrast", "SWR", "Software"};

// A desktop at 59.94 Hz reports 59 or 60.
constexpr int kRateTolerance = 1;

std::mutex g_mutex;
std::shared_ptr<Output> g_opened;
// Weak, so that a headless output made on demand is shared while somebody holds it and goes with
// its last holder; of the two, only `g_opened` keeps an output alive by itself.
std::weak_ptr<Output> g_current;

std::shared_ptr<Output> CreateOutput(Backend backend, std::string& error) {
    // A software renderer starts its threads with the context.
    const zel::AllProcessors forTheRenderer;
    return backend == Backend::Desktop ? CreateDesktopOutput(error) : CreateHeadlessOutput(error);
}

}  // namespace

bool Output::IsSoftware() const {
    return std::ranges::any_of(kSoftwareRenderers,
                               [&](std::string_view name) { return m_renderer.find(name) != std::string::npos; });
}

void Output::ReadRenderer() {
    const GLubyte* name = glGetString(GL_RENDERER);
    m_renderer = name ? reinterpret_cast<const char*>(name) : "";
}

std::shared_ptr<Output> CurrentOutput() {
    const std::scoped_lock lock(g_mutex);
    return g_current.lock();
}

std::shared_ptr<Output> AcquireOutput() {
    std::string error;
    {
        const std::scoped_lock lock(g_mutex);
        auto output = g_current.lock();
        // A failure leaves `g_current` empty, so the next call tries again.
        if (!output)
            g_current = output = CreateOutput(Backend::Headless, error);
        if (output)
            return output;
    }
    zel_log_warning("display", "%s", error.c_str());
    return nullptr;
}

std::string Open(Backend backend) {
    // Comes before the lock because `Close` takes the same mutex, which is not recursive.
    Close();
    std::string error;
    const std::scoped_lock lock(g_mutex);
    g_current = g_opened = CreateOutput(backend, error);
    return error;
}

void Open(std::shared_ptr<Output> output) {
    Close();
    const std::scoped_lock lock(g_mutex);
    g_current = g_opened = std::move(output);
}

void Close() {
    const std::scoped_lock lock(g_mutex);
    g_current.reset();
    g_opened.reset();
}

bool IsSoftwareRenderer() {
    const auto output = AcquireOutput();
    // Having no output at all counts as software.
    return !output || output->IsSoftware();
}

std::string RendererName() {
    const auto output = AcquireOutput();
    return output ? output->Renderer() : std::string();
}

bool HasVerticalSync(int hertz) {
    if (zel::IsClockStepped())
        return hertz == MainDisplayHertz();
    const auto output = CurrentOutput();
    const int rate = output ? output->SwapRate() : 0;
    // Without the test for 0, an output that cannot pace would pass for 1 hertz. For 60 hertz, a
    // rate of 59 passes and 58 does not.
    return rate != 0 && std::abs(rate - hertz) <= kRateTolerance;
}

}  // namespace display

/*
 * Runs a thread that ends the process unless an event is set in time; destroying the global object
 * sets that event.
 */
#include "framework/software_watchdog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/zel/thread.h"

namespace {

constexpr std::chrono::milliseconds kBootTimeLimit{300000};
constexpr int kWatchdogExitCode = 0xDEAD;

class SoftwareWatchdog {
public:
    ~SoftwareWatchdog() { m_stopped.Set(); }

private:
    void SoftwareWatchdogThreadBody() {
        if (m_stopped.Wait(kBootTimeLimit))
            return;
        std::fputs("F:SWD: Terminating Process...\n", stdout);
        // `_Exit` flushes no stream, so without this the message could be lost.
        std::fflush(stdout);
        std::_Exit(kWatchdogExitCode);
    }

    // Declared before the thread, so that it exists when the body first waits on it.
    zel::Event m_stopped;
    zel::Thread m_thread{"watchdog", [this] { SoftwareWatchdogThreadBody(); }};
};

std::unique_ptr<SoftwareWatchdog> g_watchdog;

}  // namespace

void StartSoftwareWatchdogThread() {
    g_watchdog = std::make_unique<SoftwareWatchdog>();
}

namespace framework {

void StopSoftwareWatchdog() {
    g_watchdog.reset();
}

}  // namespace framework

#include "tools/drive/failure_guard.h"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "host/launcher/options.h"

namespace drive {
namespace {

#ifdef __SANITIZE_ADDRESS__
/// The sanitizer tells more about a bad access.
constexpr int kCrashSignals[] = {SIGABRT};
#else
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif

constexpr int kMostFrames = 48;

/// A fixed buffer, because a signal handler reads it.
std::array<char, 1024> g_place = {};
std::mutex g_placeMutex;

void PrintFailure(std::string_view reason) {
    for (const std::string_view part : {std::string_view(g_place.data()), {": "}, reason, {"\n"}}) {
        if (write(STDERR_FILENO, part.data(), part.size()) < 0)
            return;
    }
}

void OnCrash(int signal) {
    std::array<void*, kMostFrames> frames;
    backtrace_symbols_fd(frames.data(), backtrace(frames.data(), frames.size()), STDERR_FILENO);
    PrintFailure("the game crashed");
    // The signal's own action ends the process, which leaves a core where the limit on its size allows one. The
    // handler was reset as it was entered, and the signal is blocked in here: it is taken on return.
    raise(signal);
}

/// The first call of backtrace loads the library that unwinds, which allocates: not in a handler, where the heap may
/// be the thing that is broken.
void LoadTheUnwinder() {
    std::array<void*, 1> frame;
    backtrace(frame.data(), frame.size());
}

}  // namespace

FailureGuard::FailureGuard(std::string scenarioPath, std::chrono::seconds hangLimit)
    : m_scenarioPath(std::move(scenarioPath)),
      m_hangLimit(hangLimit),
      m_watcher([this](std::stop_token stop) { WatchForHang(stop); }) {
    LoadTheUnwinder();
    struct sigaction action {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
}

void FailureGuard::Enter(const ScenarioLine& line) {
    SetPlace(m_scenarioPath + ":" + std::to_string(line.number) + ": " + line.text);
}

void FailureGuard::Enter(std::string_view stage) {
    SetPlace(m_scenarioPath + ": " + std::string(stage));
}

void FailureGuard::SetPlace(const std::string& place) {
    const std::scoped_lock lock(g_placeMutex);
    std::snprintf(g_place.data(), g_place.size(), "%s", place.c_str());
    NoteProgress();
}

void FailureGuard::Print(std::string_view reason) const {
    const std::scoped_lock lock(g_placeMutex);
    PrintFailure(reason);
}

void FailureGuard::WatchForHang(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    for (unsigned seen = m_progress;; seen = m_progress) {
        if (stopped.wait_for(lock, stop, m_hangLimit, [&] { return stop.stop_requested(); }))
            return;
        if (m_progress == seen) {
            Print("the game hangs: no frame for " + std::to_string(m_hangLimit.count()) + " s");
            _exit(launcher::kExitFailure);
        }
    }
}

}  // namespace drive

#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "tools/drive/scenario.h"

namespace drive {

/// Knows the line that runs, and names it in every failure: also when the game crashes or stops making frames, in which
/// case it ends the process. There is at most one.
class FailureGuard {
public:
    /// `hangLimit` is real time without a frame.
    FailureGuard(std::string scenarioPath, std::chrono::seconds hangLimit);

    void Enter(const ScenarioLine& line);
    /// For what is not a line.
    void Enter(std::string_view stage);
    void NoteProgress() { ++m_progress; }

    void Print(std::string_view reason) const;

private:
    void SetPlace(const std::string& place);
    void WatchForHang(std::stop_token stop);

    std::string m_scenarioPath;
    std::chrono::seconds m_hangLimit;
    std::atomic<unsigned> m_progress = 0;
    /// Not a host thread: it must run while the stepped clock stands still.
    std::jthread m_watcher;
};

}  // namespace drive

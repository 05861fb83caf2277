#pragma once

#include <memory>

/// Keeps the service's common data and the high scores fresh, when scenes ask for it: the former at most once a
/// minute unless forced, the latter at most every half hour. Main thread only.
class CServerDataUpdater {
public:
    static CServerDataUpdater& GetInstance();

    CServerDataUpdater();
    ~CServerDataUpdater();

    /// `resetTimer` forces the common refresh; `mainOnly` leaves the high scores out.
    void QueueUpdateTasks(bool resetTimer = false, bool mainOnly = false);
    /// Forces a refresh of the common data.
    void RequestUpdate() { QueueUpdateTasks(true, true); }
    /// Whether no common refresh waits or runs.
    bool IsUpdateDone() const;
    bool IsIdle() const;
    /// Once a frame, after UpdateServiceRequests.
    void Update();
    /// Forgets the tasks and when they last ran.
    void Reset();

private:
    class CServerDataUpdaterImpl;
    std::unique_ptr<CServerDataUpdaterImpl> m_impl;
};

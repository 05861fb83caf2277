#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace display {

/// The thread that owns SDL's video and events. SDL learns of an event only when it is pumped, so
/// this pumps every millisecond, however long the game's frame is. It runs in real time, outside
/// the host clock.
class EventThread {
public:
    explicit EventThread(std::function<void()> pump);
    ~EventThread();

    /// Runs a task on the thread and waits for it. From one thread at a time.
    void Call(const std::function<void()>& task);

private:
    void Run();

    std::function<void()> m_pump;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()>* m_task = nullptr;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace display

/*
 * Calls a pump function about once a millisecond on a thread of its own, and between pumps runs at
 * most one task, handed over as a pointer under a mutex.
 */
#include "host/display/desktop/event_thread.h"

#include <pthread.h>

#include <chrono>
#include <utility>

namespace display {
namespace {

constexpr std::chrono::milliseconds kPumpPeriod(1);

}  // namespace

EventThread::EventThread(std::function<void()> pump) : m_pump(std::move(pump)), m_thread([this] { Run(); }) {}

EventThread::~EventThread() {
    // Set by a task, so the flag is written on the thread that reads it and the wait ends early.
    Call([this] { m_stop = true; });
    m_thread.join();
}

void EventThread::Call(const std::function<void()>& task) {
    std::unique_lock lock(m_mutex);
    // A pointer is enough, because the caller's function outlives the wait below. A task that used
    // Call itself would deadlock.
    m_task = &task;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_task == nullptr; });
}

void EventThread::Run() {
    pthread_setname_np(pthread_self(), "display input");
    while (!m_stop) {
        const auto next = std::chrono::steady_clock::now() + kPumpPeriod;
        m_pump();
        std::unique_lock lock(m_mutex);
        if (m_changed.wait_until(lock, next, [this] { return m_task != nullptr; })) {
            (*m_task)();
            m_task = nullptr;
            m_changed.notify_all();
        }
    }
}

}  // namespace display

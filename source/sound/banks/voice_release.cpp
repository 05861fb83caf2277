/*
 * Passes banks through a queue guarded by m_mutex to one thread, which frees each when its delay
 * is over. ReleaseLater appends, the thread takes from the front, and Stop empties the queue and
 * joins.
 */
#include "sound/banks/voice_release.h"

#include <mutex>
#include <utility>

namespace Sound {

void VoiceRelease::Start() {
    const std::scoped_lock lock(m_mutex);
    if (m_thread.Joinable())
        return;
    m_stop = false;
    m_thread = zel_thread_create("voice release", [this] { ReleaseThreadMain(); });
}

void VoiceRelease::Stop() {
    // Outlives the lock, so banks still waiting are freed after the join, without holding m_mutex.
    std::deque<Waiting> waiting;
    zel::Thread thread;
    {
        const std::scoped_lock lock(m_mutex);
        m_stop = true;
        waiting.swap(m_waiting);
        thread = std::move(m_thread);
    }
    m_changed.NotifyAll();
    thread.Join();
}

void VoiceRelease::ReleaseLater(SoundBank voices) {
    {
        const std::scoped_lock lock(m_mutex);
        // Without a thread, `voices` dies with the parameter, after the lock is gone.
        if (!m_thread.Joinable())
            return;
        m_waiting.push_back({zel::Now() + m_delay, std::move(voices)});
    }
    m_changed.NotifyAll();
}

void VoiceRelease::ReleaseThreadMain() {
    std::unique_lock lock(m_mutex);
    const auto stopped = [this] { return m_stop; };
    while (!m_stop) {
        if (m_waiting.empty()) {
            m_changed.Wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            continue;
        }
        // Every bank waits as long, so the oldest is the first due, and one that comes meanwhile is due later.
        const zel::Duration wait = m_waiting.front().due - zel::Now();
        if (wait > zel::Duration::zero() && m_changed.Wait(lock, stopped, wait))
            break;
        SoundBank voices = std::move(m_waiting.front().voices);
        m_waiting.pop_front();
        // Freeing runs unlocked so that ReleaseLater need not wait for it; m_stop is then read
        // again under the lock.
        lock.unlock();
        voices.clear();
        lock.lock();
    }
}

}  // namespace Sound

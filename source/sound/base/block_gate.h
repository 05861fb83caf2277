#pragma once

#include <atomic>
#include <mutex>
#include <utility>

#include "host/zel/priority_mutex.h"

namespace QZSoundLib2017 {

/// The lock between the threads that change something and the rendering thread, which takes the changes block by
/// block. A change raises a flag while it holds the lock; the rendering thread waits for the lock only when the flag
/// is up. So a change made before a block is never put off to a later one, and a thread that only holds the lock
/// to look never holds the rendering thread up.
class BlockGate {
public:
    using Lock = std::unique_lock<zel::PriorityInheritingMutex>;

    /// For a change that the next block takes.
    Lock Change() {
        Lock lock(m_mutex);
        m_changed.store(true, std::memory_order_relaxed);
        return lock;
    }

    /// For looking, and for changes that no block needs to see.
    Lock Look() const { return Lock(m_mutex); }

    /// On the rendering thread: the lock when a change waits behind it, else none.
    Lock TakeChanges() {
        if (!m_changed.load(std::memory_order_acquire))
            return {};
        return Taken(Lock(m_mutex));
    }

    /// On the rendering thread: the lock when a change waits behind it, else the lock only if nobody holds it.
    Lock TakeForBlock() {
        Lock lock = m_changed.load(std::memory_order_acquire) ? Lock(m_mutex) : Lock(m_mutex, std::try_to_lock);
        return lock ? Taken(std::move(lock)) : std::move(lock);
    }

private:
    Lock Taken(Lock lock) {
        m_changed.store(false, std::memory_order_relaxed);
        return lock;
    }

    mutable zel::PriorityInheritingMutex m_mutex;
    std::atomic<bool> m_changed = false;
};

}  // namespace QZSoundLib2017

#pragma once

#include <atomic>
#include <cstdint>

namespace vem {

/// The player's lock, which its holder may take again. The game takes it some thousand times a frame, nearly always
/// on the main thread with nobody waiting, so that case costs one atomic step each way and no call.
class PlayerMutex {
public:
    void lock() {
        const void* self = __builtin_thread_pointer();  // Differs for each running thread.
        if (m_owner.load(std::memory_order_relaxed) == self) {
            ++m_depth;
            return;
        }
        if (std::uint32_t free = kFree; !m_state.compare_exchange_strong(free, kHeld, std::memory_order_acquire))
            WaitAndTake();
        m_owner.store(self, std::memory_order_relaxed);
        m_depth = 1;
    }

    void unlock() {
        if (--m_depth > 0)
            return;
        m_owner.store(nullptr, std::memory_order_relaxed);
        if (m_state.exchange(kFree, std::memory_order_release) == kWaitedFor)
            WakeOne();
    }

private:
    enum : std::uint32_t { kFree, kHeld, kWaitedFor };

    void WaitAndTake();
    void WakeOne();

    std::atomic<std::uint32_t> m_state = kFree;
    std::atomic<const void*> m_owner = nullptr;
    unsigned m_depth = 0;
};

}  // namespace vem

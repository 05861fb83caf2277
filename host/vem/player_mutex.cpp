#include "host/vem/player_mutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vem {

void PlayerMutex::WaitAndTake() {
    // Whoever holds it now wakes one sleeper when it lets go, since the state says that somebody waits.
    while (m_state.exchange(kWaitedFor, std::memory_order_acquire) != kFree)
        syscall(SYS_futex, &m_state, FUTEX_WAIT_PRIVATE, kWaitedFor, nullptr, nullptr, 0);
}

void PlayerMutex::WakeOne() {
    syscall(SYS_futex, &m_state, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace vem

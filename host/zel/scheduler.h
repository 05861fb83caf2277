#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "host/zel/priority_mutex.h"
#include "host/zel/processors.h"
#include "host/zel/time.h"

namespace zel {

/// Where every host wait blocks, on either clock. Private to this folder.
///
/// One lock guards the state of all waitable things, so any thread can tell whether another could go on. On the
/// real clock that decides whom to wake; on the stepped clock, whose turn it is.
///
/// Threads that take turns run one at a time, so on the stepped clock they share one processor: the one that hands
/// the turn over binds the next to its own. Waking a thread where another is just going to sleep is quick, where
/// waking an idle processor is not. Now and then the next is woken unbound instead, and the kernel may move them all
/// to a processor that is less busy.
class Scheduler {
public:
    using Lock = std::unique_lock<std::mutex>;
    using Ready = std::function<bool()>;

    struct Waiter {
        /// Wakes the thread while it does not take turns.
        std::condition_variable wake;
        /// Changed when the turn is handed to the thread, or when the clock switches: a thread that takes turns
        /// sleeps on this word, which costs less than a condition.
        std::atomic<std::uint32_t> handOvers = 0;
        std::atomic<int> thread = 0;  ///< The kernel's id, once a thread that takes turns has entered.
        std::atomic<int> processor = kAnyProcessor;
        const Ready* ready = nullptr;  ///< Null while the thread runs.
        Duration deadline = kForever;
        /// While a thread that takes turns sleeps as a poll: whether its wake at the deadline would find work.
        const Ready* due = nullptr;
        Duration period{};
        bool takesTurns = false;  ///< False for threads that the host did not make.
    };

    static Scheduler& Get();

    Lock Acquire() { return Lock(m_lock); }
    Duration Now() const;
    Duration DeadlineAfter(Duration timeout) const;
    /// The calendar second at tick 0; nothing on the real clock.
    std::optional<std::int64_t> SteppedCalendarStart() const;

    /// Blocks until `ready`, which is called under the lock from any thread, holds; false at the deadline.
    bool Block(Lock& lock, const Ready& ready, Duration deadline);
    /// Sleeps for `period`. On the stepped clock a thread that takes turns sleeps on for further periods while
    /// `due`, called under the lock from any thread, is false as one ends, so its polls that would find nothing to
    /// do take no turn. They are skipped at the very place in the order where the thread would have polled.
    void SleepAsPoll(Lock& lock, Duration period, const Ready& due);
    /// To be called under the lock after a change that somebody may wait for.
    void Notify();

    /// A host thread is added by its creator, which fixes its place in the order; then it enters and leaves.
    void Add(Waiter& waiter);
    void Remove(Waiter& waiter);
    void Enter(Lock& lock, Waiter& waiter);
    /// Unlocks `lock`.
    void Leave(Lock& lock, Waiter& waiter);

    void StartStepping(std::int64_t calendarStart);
    void StopStepping();

    /// For a host thread that is about to start threads of a library, which would inherit its binding. Gives the
    /// processor it was bound to.
    int BindSelf(int processor);

private:
    void AwaitWake(Lock& lock, Waiter& waiter);
    bool CanGoOn(const Waiter& waiter) const;
    /// Moves an idle poll's deadline on by its period instead of handing it the turn.
    bool SkipsPoll(Waiter& waiter);
    void PassTurn();
    void HandTo(Waiter& next);
    /// Wakes the thread that was handed the turn only once the lock is free, so that it does not wake to wait.
    void Unlock(Lock& lock);
    void SwitchClock(bool stepped);
    static void Bind(Waiter& waiter, int processor);

    /// Real-time threads wait here too, for locks that ordinary ones hold.
    PriorityInheritingMutex m_lock;
    std::vector<Waiter*> m_waiters;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::atomic<bool> m_stepped = false;
    std::atomic<Duration> m_steppedNow = Duration::zero();
    std::atomic<std::int64_t> m_calendarStart = 0;
    Waiter m_clockOwner;
    Waiter* m_turn = nullptr;
    std::uint32_t m_handOverCount = 0;
    const std::atomic<std::uint32_t>* m_toWake = nullptr;
};

}  // namespace zel

#include "host/zel/scheduler.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zel {
namespace {

using namespace std::chrono_literals;

/// Often enough to leave a busy processor within a second, seldom enough that moving costs nothing: a credit on
/// the newer cabinet hands over about 1,600 times a stepped second, 40,000 times a second of real time.
constexpr std::uint32_t kHandOversBetweenMoves = 20000;
/// Bounds the polls that one pass of the turn skips, so that the lock is let go now and then even when nothing
/// else is due. A poll that is not skipped finds nothing to do and sleeps again, as it would have anyway.
constexpr int kMostSkippedPolls = 1000;

thread_local Scheduler::Waiter* t_self = nullptr;

/// Sleeps while `word` still holds `seen`; may return early.
void SleepOnWord(std::atomic<std::uint32_t>& word, std::uint32_t seen) {
    syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

void ChangeWord(std::atomic<std::uint32_t>& word) {
    ++word;
    syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

/// Only the word's address is used, so it may be called once the word's owner could have ended.
void WakeSleeperOn(const std::atomic<std::uint32_t>* word) {
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace

Scheduler& Scheduler::Get() {
    // Never destroyed: the destructors of other statics still join their threads.
    static Scheduler& scheduler = *new Scheduler;
    return scheduler;
}

Duration Scheduler::Now() const {
    return m_stepped ? m_steppedNow.load() : std::chrono::steady_clock::now() - m_start;
}

Duration Scheduler::DeadlineAfter(Duration timeout) const {
    const Duration now = Now();
    return timeout >= kForever - now ? kForever : now + timeout;
}

std::optional<std::int64_t> Scheduler::SteppedCalendarStart() const {
    return m_stepped ? std::optional(m_calendarStart.load()) : std::nullopt;
}

bool Scheduler::Block(Lock& lock, const Ready& ready, Duration deadline) {
    if (ready())
        return true;
    if (deadline <= Now())
        return false;

    Waiter visitor;
    Waiter& self = t_self ? *t_self : visitor;
    if (!t_self)
        m_waiters.push_back(&visitor);
    self.ready = &ready;
    self.deadline = deadline;
    if (m_turn == &self)
        PassTurn();
    AwaitWake(lock, self);
    if (!t_self)
        Remove(visitor);
    return ready();
}

void Scheduler::AwaitWake(Lock& lock, Waiter& waiter) {
    for (;;) {
        const bool takesTurns = m_stepped && waiter.takesTurns;
        if (takesTurns ? m_turn == &waiter : CanGoOn(waiter))
            break;
        if (takesTurns) {
            // Read under the lock, so that a turn passed after it is not missed.
            const std::uint32_t seen = waiter.handOvers;
            Unlock(lock);
            SleepOnWord(waiter.handOvers, seen);
            lock.lock();
        } else if (waiter.deadline == kForever) {
            waiter.wake.wait(lock);
        } else {
            waiter.wake.wait_for(lock, waiter.deadline - Now());
        }
    }
    waiter.ready = nullptr;
    waiter.due = nullptr;
}

void Scheduler::SleepAsPoll(Lock& lock, Duration period, const Ready& due) {
    static const Ready& never = *new Ready([] { return false; });
    Waiter* const self = m_stepped && period > Duration::zero() ? t_self : nullptr;
    if (self) {
        self->due = &due;
        self->period = period;
    }
    Block(lock, never, DeadlineAfter(period));
    if (self)
        self->due = nullptr;
}

// The next is bound and told under the lock, so that it cannot go on, and end, before this is done with it; it is
// woken by Unlock. Bound here, it runs once the one that hands over sleeps.
void Scheduler::HandTo(Waiter& next) {
    m_turn = &next;
    const bool mayMove = ++m_handOverCount % kHandOversBetweenMoves == 0;
    ++next.handOvers;
    if (&next == t_self)
        return;
    Bind(next, mayMove ? kAnyProcessor : CurrentProcessor());
    m_toWake = &next.handOvers;
}

void Scheduler::Unlock(Lock& lock) {
    const auto* word = std::exchange(m_toWake, nullptr);
    lock.unlock();
    if (word)
        WakeSleeperOn(word);
}

void Scheduler::Bind(Waiter& waiter, int processor) {
    // A thread that has not entered yet is bound by the next hand-over, or inherits its creator's binding.
    if (waiter.thread != 0 && waiter.processor != processor && BindThread(waiter.thread, processor))
        waiter.processor = processor;
}

int Scheduler::BindSelf(int processor) {
    if (!t_self)
        return kAnyProcessor;
    const int before = t_self->processor;
    Bind(*t_self, processor);
    return before;
}

bool Scheduler::CanGoOn(const Waiter& waiter) const {
    return waiter.ready && ((*waiter.ready)() || (waiter.deadline != kForever && waiter.deadline <= Now()));
}

void Scheduler::Notify() {
    for (Waiter* waiter : m_waiters) {
        if (!(m_stepped && waiter->takesTurns) && CanGoOn(*waiter))
            waiter->wake.notify_one();
    }
}

bool Scheduler::SkipsPoll(Waiter& waiter) {
    if (!waiter.due || (*waiter.due)())
        return false;
    waiter.deadline = DeadlineAfter(waiter.period);
    return true;
}

// A skipped poll is what its thread would have done had it been handed the turn: nothing, then a sleep for one
// more period and a pass of the turn from the start of the list, at the time of the poll.
void Scheduler::PassTurn() {
    for (int skipped = 0;; ++skipped) {
        const bool maySkip = skipped < kMostSkippedPolls;
        Waiter* earliest = nullptr;
        Waiter* next = nullptr;
        for (Waiter* waiter : m_waiters) {
            if (!waiter->takesTurns || !waiter->ready)
                continue;
            if (CanGoOn(*waiter)) {
                next = waiter;
                break;
            }
            if (!earliest || waiter->deadline < earliest->deadline)
                earliest = waiter;
        }
        if (!next) {
            if (!earliest || earliest->deadline == kForever) {
                std::fputs("Deadlock: every thread waits for another, and none for the clock.\n", stderr);
                std::abort();
            }
            m_steppedNow = earliest->deadline;
            next = earliest;
        }
        if (!maySkip || !SkipsPoll(*next)) {
            HandTo(*next);
            return;
        }
    }
}

void Scheduler::Add(Waiter& waiter) {
    static const Ready& always = *new Ready([] { return true; });
    waiter.takesTurns = true;
    waiter.ready = &always;
    // A thread starts bound as its creator is.
    waiter.processor = t_self ? t_self->processor.load() : kAnyProcessor;
    m_waiters.push_back(&waiter);
}

void Scheduler::Remove(Waiter& waiter) {
    std::erase(m_waiters, &waiter);
}

void Scheduler::Enter(Lock& lock, Waiter& waiter) {
    t_self = &waiter;
    waiter.thread = gettid();
    AwaitWake(lock, waiter);
}

void Scheduler::Leave(Lock& lock, Waiter& waiter) {
    t_self = nullptr;
    Remove(waiter);
    Notify();
    if (m_turn == &waiter)
        PassTurn();
    Unlock(lock);
}

void Scheduler::StartStepping(std::int64_t calendarStart) {
    Lock lock = Acquire();
    // Threads that exist already, such as a pool's idle worker, join in from their next wait.
    while (!std::ranges::all_of(m_waiters, [](const Waiter* waiter) { return waiter->ready != nullptr; })) {
        lock.unlock();
        std::this_thread::sleep_for(1ms);
        lock.lock();
    }
    m_calendarStart = calendarStart;
    m_steppedNow = Duration::zero();
    m_clockOwner.takesTurns = true;
    m_clockOwner.thread = gettid();
    m_waiters.insert(m_waiters.begin(), &m_clockOwner);
    m_turn = t_self = &m_clockOwner;
    SwitchClock(true);
}

void Scheduler::StopStepping() {
    const Lock lock = Acquire();
    for (Waiter* waiter : m_waiters)
        Bind(*waiter, kAnyProcessor);
    Remove(m_clockOwner);
    m_turn = t_self = nullptr;
    SwitchClock(false);
}

void Scheduler::SwitchClock(bool stepped) {
    const Duration before = Now();
    m_stepped = stepped;
    const Duration shift = Now() - before;
    for (Waiter* waiter : m_waiters) {
        if (waiter->deadline != kForever)
            waiter->deadline += shift;
        waiter->wake.notify_one();
        ChangeWord(waiter->handOvers);
    }
}

}  // namespace zel

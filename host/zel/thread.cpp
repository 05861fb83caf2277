/*
 * Builds locks, waits and threads on top of the one scheduler, so that it knows of each wait made
 * here. A waiter takes the scheduler's lock and blocks with a predicate over the primitive's
 * state; whoever makes the predicate true notifies under that same lock, so no wake-up is lost. A
 * thread is added by its creator, enters before its body runs and leaves after it, and a joiner
 * waits for its finished flag. Priorities and the moving of threads between processors go straight
 * to the kernel instead, and change nothing while the clock is stepped.
 */
#include "host/zel/thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "host/zel/allocation_tally.h"
#include "host/zel/scheduler.h"

namespace zel {
namespace {

// Linux takes 16 bytes with the closing zero; pthread_setname_np refuses a longer name outright
// instead of cutting it.
constexpr std::size_t kLongestThreadName = 15;
/// Low in the real-time range, where sound servers let their clients' threads run.
constexpr int kAudioRealTimePriority = 10;
/// The best that an ordinary thread may usually ask for without privileges.
constexpr int kAudioNiceValues[] = {-20, -11, -5};

std::atomic<int> g_liveThreads;
std::atomic<bool> g_refuseThreads;

bool WaitFor(Scheduler::Lock& lock, Duration timeout, const Scheduler::Ready& ready) {
    return Scheduler::Get().Block(lock, ready, Scheduler::Get().DeadlineAfter(timeout));
}

// Waiters test their predicates under the lock taken here, so a change cannot fall between a test
// that fails and the sleep that follows it.
template <typename Change>
void ChangeAndNotify(Change change) {
    const auto lock = Scheduler::Get().Acquire();
    change();
    Scheduler::Get().Notify();
}

}  // namespace

// Only a contended mutex goes to the scheduler.
struct Mutex::State {
    // Contended means that somebody may be waiting, so the unlock has to notify; Held lets it skip
    // the scheduler.
    enum class Hold { Free, Held, Contended };
    std::atomic<Hold> hold = Hold::Free;
    // Relaxed access is enough: a thread can read its own id here only if it stored it itself and
    // still holds the mutex.
    std::atomic<std::thread::id> owner;
    // Touched by the holder alone, so it needs no atomic.
    int depth = 0;
};

Mutex::Mutex() : m_state(std::make_unique<State>()) {}
Mutex::~Mutex() = default;

bool Mutex::try_lock() {
    const auto self = std::this_thread::get_id();
    auto expected = State::Hold::Free;
    // The owner skips the exchange and only goes one level deeper.
    if (m_state->owner.load(std::memory_order_relaxed) != self &&
        !m_state->hold.compare_exchange_strong(expected, State::Hold::Held))
        return false;
    m_state->owner.store(self, std::memory_order_relaxed);
    ++m_state->depth;
    return true;
}

void Mutex::lock() {
    if (try_lock())
        return;
    auto lock = Scheduler::Get().Acquire();
    // Marks the mutex Contended even when this very exchange wins it, because other threads may
    // still be waiting and the next unlock must wake them. Should a newcomer take the freed mutex
    // first through try_lock, the predicate holds on Held too, and the next round turns that into
    // Contended, so the newcomer's unlock notifies.
    while (m_state->hold.exchange(State::Hold::Contended) != State::Hold::Free)
        WaitFor(lock, kForever, [this] { return m_state->hold != State::Hold::Contended; });
    m_state->owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_state->depth = 1;
}

void Mutex::unlock() {
    if (--m_state->depth > 0)
        return;
    // Cleared before the mutex is freed; afterwards it could wipe out the id of the next holder.
    m_state->owner.store({}, std::memory_order_relaxed);
    // The state has changed already, outside the scheduler's lock. Taking that lock to notify
    // still orders this after a waiter's failed test, so the waiter is asleep by then and is
    // woken.
    if (m_state->hold.exchange(State::Hold::Free) == State::Hold::Contended)
        ChangeAndNotify([] {});
}

struct Semaphore::State {
    int count;
    int limit;
};

Semaphore::Semaphore(int count, int limit) : m_state(std::make_unique<State>(State{count, limit})) {}
Semaphore::~Semaphore() = default;

void Semaphore::Post() {
    // The comparison adds 1 below the limit and 0 at it.
    ChangeAndNotify([this] { m_state->count += m_state->count < m_state->limit; });
}

bool Semaphore::Wait(Duration timeout) {
    auto lock = Scheduler::Get().Acquire();
    if (!WaitFor(lock, timeout, [this] { return m_state->count > 0; }))
        return false;
    // Still under the lock that the predicate was tested with, so two waiters cannot take the same
    // post.
    --m_state->count;
    return true;
}

struct Event::State {
    bool isSet = false;
};

Event::Event() : m_state(std::make_unique<State>()) {}
Event::~Event() = default;

void Event::Set() {
    ChangeAndNotify([this] { m_state->isSet = true; });
}

// Notifies nobody, since no wait on an event ends because the flag is cleared.
void Event::Reset() {
    const auto lock = Scheduler::Get().Acquire();
    m_state->isSet = false;
}

bool Event::IsSet() const {
    const auto lock = Scheduler::Get().Acquire();
    return m_state->isSet;
}

bool Event::Wait(Duration timeout) {
    auto lock = Scheduler::Get().Acquire();
    return WaitFor(lock, timeout, [this] { return m_state->isSet; });
}

struct Condition::State {
    std::atomic<std::uint64_t> notifications = 0;
};

Condition::Condition() : m_state(std::make_unique<State>()) {}
Condition::~Condition() = default;

bool Condition::Wait(std::unique_lock<Mutex>& lock, const std::function<bool()>& ready, Duration timeout) {
    const Duration deadline = Scheduler::Get().DeadlineAfter(timeout);
    for (;;) {
        // Read before `ready` is tested and while the mutex is held. If it is 7 here and a
        // NotifyAll comes after the unlock below, the count is 8 and Block's predicate holds at
        // once instead of missing it.
        const std::uint64_t seen = m_state->notifications;
        if (ready())
            return true;
        if (Now() >= deadline)
            return false;
        lock.unlock();
        {
            auto schedulerLock = Scheduler::Get().Acquire();
            const Scheduler::Ready notified = [&] { return m_state->notifications != seen; };
            // The result is not needed: the loop tests `ready` again before the deadline, so a
            // condition that came true at the last moment still counts.
            Scheduler::Get().Block(schedulerLock, notified, deadline);
        }
        // The scheduler's lock must be free by now, because a contended Mutex::lock takes it
        // itself and it is not recursive.
        lock.lock();
    }
}

void Condition::NotifyAll() {
    ChangeAndNotify([this] { ++m_state->notifications; });
}

struct Thread::State {
    /// Shared with the running thread, which outlives a Thread that its own body destroys.
    struct Progress {
        Scheduler::Waiter waiter;
        std::atomic<bool> finished = false;
    };

    static void Run(const std::shared_ptr<Progress>& progress, const std::string& name, std::function<void()> body) {
        pthread_setname_np(pthread_self(), name.c_str());
        TallyAllocationsAs(name);
        auto lock = Scheduler::Get().Acquire();
        Scheduler::Get().Enter(lock, progress->waiter);
        lock.unlock();
        body();
        body = nullptr;  // What it captured may wait as it goes, which takes this thread's turn.
        lock.lock();
        // Set under the lock, as Join tests it there.
        progress->finished = true;
        Scheduler::Get().Leave(lock, progress->waiter);
    }

    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    std::thread thread;
};

Thread::Thread() = default;
Thread::Thread(Thread&&) noexcept = default;

Thread::Thread(std::string_view name, std::function<void()> body) {
    if (g_refuseThreads)
        return;
    auto state = std::make_unique<State>();
    // Held until the waiter is added: the new thread needs this lock to enter, so it cannot enter
    // before it has its place in the order.
    const auto lock = Scheduler::Get().Acquire();
    try {
        state->thread =
            std::thread(State::Run, state->progress, std::string(name.substr(0, kLongestThreadName)), std::move(body));
    } catch (const std::system_error&) {
        return;
    }
    Scheduler::Get().Add(state->progress->waiter);
    m_state = std::move(state);
    ++g_liveThreads;
}

Thread& Thread::operator=(Thread&& other) noexcept {
    Join();
    m_state = std::move(other.m_state);
    return *this;
}

Thread::~Thread() {
    Join();
}

bool Thread::Finished() const {
    return !m_state || m_state->progress->finished;
}

// A body may destroy its own Thread. It cannot wait for itself, so it is detached, and Run's copy
// of the progress pointer keeps the waiter alive until it has left. Otherwise the long wait goes
// through the scheduler, which can pass the turn meanwhile; the native join then covers only the
// thread's last steps.
void Thread::Join() {
    if (!m_state)
        return;
    if (m_state->thread.get_id() == std::this_thread::get_id()) {
        m_state->thread.detach();
    } else {
        auto lock = Scheduler::Get().Acquire();
        WaitFor(lock, kForever, [this] { return Finished(); });
        lock.unlock();
        m_state->thread.join();
    }
    m_state.reset();
    --g_liveThreads;
}

void SleepForPoll(Duration period, const std::function<bool()>& due) {
    auto lock = Scheduler::Get().Acquire();
    Scheduler::Get().SleepAsPoll(lock, period, due);
}

AllProcessors::AllProcessors() : m_processor(Scheduler::Get().BindSelf(kAnyProcessor)) {}

AllProcessors::~AllProcessors() {
    Scheduler::Get().BindSelf(m_processor);
}

int CurrentThreadId() {
    return gettid();
}

bool RaiseToAudioPriority() {
    if (IsClockStepped())
        return true;
    const sched_param realTime{.sched_priority = kAudioRealTimePriority};
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0)
        return true;
    // Goes from the strongest wish to the most modest and keeps the first that is granted. On
    // Linux the nice value belongs to a thread, hence the thread's id.
    for (const int nice : kAudioNiceValues) {
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice) == 0)
            return true;
    }
    return false;
}

bool LowerToIdlePriority() {
    if (IsClockStepped())
        return true;
    // SCHED_IDLE accepts no other static priority than 0.
    const sched_param idle{.sched_priority = 0};
    return pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) == 0;
}

struct MovableThread::State {
    enum class Place { Own, Changing, Moved };
    std::atomic<int> thread = 0;
    /// Changing while one side sets the thread's processors, so that the other leaves them alone.
    std::atomic<Place> place = Place::Own;
    cpu_set_t own{};  ///< Where it could run before it was moved; written only while changing.
};

MovableThread::MovableThread() : m_state(std::make_unique<State>()) {}
MovableThread::~MovableThread() = default;

void MovableThread::Note() {
    m_state->thread.store(gettid(), std::memory_order_relaxed);
    auto moved = State::Place::Moved;
    // Fails when there is nothing to undo, or while MoveHere is at work; in that case a later Note
    // restores the processors.
    if (!m_state->place.compare_exchange_strong(moved, State::Place::Changing))
        return;
    sched_setaffinity(0, sizeof m_state->own, &m_state->own);
    m_state->place = State::Place::Own;
}

bool MovableThread::MoveHere() {
    const int thread = m_state->thread.load(std::memory_order_relaxed);
    if (thread == 0 || IsClockStepped())
        return false;
    auto before = m_state->place.load();
    if (before == State::Place::Changing || !m_state->place.compare_exchange_strong(before, State::Place::Changing))
        return false;
    // A thread moved before is bound to one processor, so asking the kernel again would lose its
    // real set. With a set of 0 to 3 and a first move to 2, a caller on 1 finds 1 in the kept set
    // and moves it there; a caller on 5 gets false and the thread stays on 2.
    const bool wasMoved = before == State::Place::Moved;
    const int here = sched_getcpu();
    bool moved = (wasMoved || sched_getaffinity(thread, sizeof m_state->own, &m_state->own) == 0) && here >= 0 &&
                 CPU_ISSET(here, &m_state->own);
    if (moved) {
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(here, &only);
        moved = sched_setaffinity(thread, sizeof only, &only) == 0;
    }
    // Once moved, it stays so until it notes itself again, even where a later move fails.
    m_state->place = moved || wasMoved ? State::Place::Moved : State::Place::Own;
    return moved;
}

// Falls when a thread is joined, so one whose body has returned still counts until then.
int LiveThreadCount() {
    return g_liveThreads;
}

void RefuseNewThreads(bool refuse) {
    g_refuseThreads = refuse;
}

}  // namespace zel

// Negative spans are treated as 0: a yield on the real clock, 1 ms on the stepped one.
void zel_thread_sleep(std::int64_t milliseconds) {
    if (milliseconds <= 0 && !zel::IsClockStepped())
        std::this_thread::yield();
    else
        zel::SleepFor(std::chrono::milliseconds(std::max<std::int64_t>(milliseconds, 1)));
}

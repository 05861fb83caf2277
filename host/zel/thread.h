#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "host/zel/time.h"

// Threads and the ways to wait for them. The stepped clock knows only of waits made here: a thread must never
// block on another one by other means (a std::mutex is fine while no host wait happens under it), nor spin.

namespace zel {

/// A recursive mutex that may be held across a wait. Use it with std::scoped_lock or std::unique_lock.
class Mutex {
public:
    Mutex();
    ~Mutex();

    void lock();
    bool try_lock();
    void unlock();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

class Semaphore {
public:
    explicit Semaphore(int count = 0, int limit = 0x7fffffff);
    ~Semaphore();

    /// Never waits or allocates, so the audio thread may call it. Does nothing at the limit.
    void Post();
    /// False when the time ran out.
    bool Wait(Duration timeout = kForever);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// A flag to wait for. It stays set until it is reset.
class Event {
public:
    Event();
    ~Event();

    void Set();
    void Reset();
    bool IsSet() const;
    /// False when the time ran out. `while (!stop.Wait(period))` is a loop that ends promptly.
    bool Wait(Duration timeout = kForever);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// A condition variable for a Mutex that the waiter has locked exactly once.
class Condition {
public:
    Condition();
    ~Condition();

    /// Waits until `ready` holds; false when the time ran out first.
    bool Wait(std::unique_lock<Mutex>& lock, const std::function<bool()>& ready, Duration timeout = kForever);
    void NotifyAll();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// A thread that is joined when this is destroyed or assigned to.
class Thread {
public:
    Thread();
    /// Not joinable when the system refused the thread.
    Thread(std::string_view name, std::function<void()> body);
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) noexcept;
    ~Thread();

    bool Joinable() const { return m_state != nullptr; }
    /// True once the body has returned, and for no thread.
    bool Finished() const;
    void Join();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Sleeps for `period`, as a poll after which the caller looks for work and sleeps again if it finds none. `due`
/// tells whether it would find some; it is called under the host's lock, from any thread, so it only reads atomics.
/// On the stepped clock the periods at whose end it is false are slept through without a turn.
void SleepForPoll(Duration period, const std::function<bool()>& due);

/// On the stepped clock the host's threads share one processor, and a thread that a library starts is bound as the
/// one that starts it. Code that may start threads that work beside the host's, such as a renderer's or an
/// encoder's, runs while this exists.
class AllProcessors {
public:
    AllProcessors();
    ~AllProcessors();
    AllProcessors(const AllProcessors&) = delete;
    AllProcessors& operator=(const AllProcessors&) = delete;

private:
    int m_processor;
};

/// The system's number of the calling thread, for logs.
int CurrentThreadId();

/// Lets the calling thread run as soon as it is due, ahead of ordinary work, as a thread that feeds the sound device
/// must: on the real clock it asks for the real-time class, or failing that the highest ordinary priority that the
/// system grants. False when it got neither. On the stepped clock, where threads take turns, it changes nothing.
bool RaiseToAudioPriority();

/// Lets the calling thread run only where no other thread wants the processor, as a load that gives way to
/// everything else: on the real clock it asks for the system's idle class. False when it could not. On the stepped
/// clock, where threads take turns, it changes nothing.
bool LowerToIdlePriority();

/// A thread that another may move onto the processor that it runs on itself, for a while. A kernel that does not
/// preempt its own code leaves a thread woken on a processor where another is inside the kernel waiting until that one
/// leaves it, whatever its priority; moved to the processor of a thread that runs, it runs as soon as that one sleeps.
/// On the stepped clock, where the host binds its threads itself, it is never moved.
class MovableThread {
public:
    MovableThread();
    ~MovableThread();
    MovableThread(const MovableThread&) = delete;
    MovableThread& operator=(const MovableThread&) = delete;

    /// On the thread itself, now and then: notes it, and after it was moved lets it run where it could before. Never
    /// waits or allocates.
    void Note();
    /// From another thread: moves the thread that last noted itself onto the caller's processor until its next
    /// `Note`. False when none did, it may not run there, or the kernel refused. Never waits or allocates.
    bool MoveHere();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// The number of host threads that have not been joined.
int LiveThreadCount();

/// A fault to inject: while set, no thread can be created.
void RefuseNewThreads(bool refuse);

}  // namespace zel

/// Stack size and priority are hints, which this host has no use for.
inline zel::Thread zel_thread_create(std::string_view name, std::function<void()> body, std::size_t /*stackSize*/ = 0,
                                     int /*priority*/ = 0) {
    return {name, std::move(body)};
}

inline void zel_thread_join(zel::Thread& thread) {
    thread.Join();
}

/// A sleep of 0 lets other threads run and takes 1 ms on the stepped clock, so that polling loops move it.
void zel_thread_sleep(std::int64_t milliseconds);

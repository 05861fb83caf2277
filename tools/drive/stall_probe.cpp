/*
 * Measures when the machine keeps even a real-time thread from running. Start checks that the
 * priority is granted and starts one Watch per allowed processor; each sleeps to a set moment and
 * compares it with its wake. They share one list and one count under a mutex, and the destructor
 * stops and joins them.
 */
#include "tools/drive/stall_probe.h"

#include <pthread.h>
#include <sched.h>

#include <ctime>

namespace drive {
namespace {

timespec ToTimespec(zel::Duration moment) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(moment);
    // A moment of 1.5 s becomes 1 second and 500000000 nanoseconds.
    return {static_cast<time_t>(seconds.count()), static_cast<long>((moment - seconds).count())};
}

/// Whether the calling thread now runs only on `processor`, above every thread of user space.
bool TakeProcessor(int processor) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(processor, &only);
    sched_param priority{};
    priority.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Pinned first, so a thread that cannot be pinned is never raised.
    return pthread_setaffinity_np(pthread_self(), sizeof only, &only) == 0 &&
           pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
}

/// Whether this thread may take a real-time priority: asked of a thread of its own, so that the caller's is untouched.
bool MayRunAtRealTime() {
    bool allowed = false;
    std::thread([&] {
        sched_param priority{};
        priority.sched_priority = sched_get_priority_max(SCHED_FIFO);
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
    }).join();
    return allowed;
}

}  // namespace

std::unique_ptr<StallProbe> StallProbe::Start() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) == 0 || !MayRunAtRealTime())
        return nullptr;
    std::unique_ptr<StallProbe> probe(new StallProbe);
    // Reserved up front and never exceeded, so no push_back moves the list while other threads
    // wait for the lock.
    probe->m_stalls.reserve(kCapacity);
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &allowed))
            probe->m_threads.emplace_back([raw = probe.get(), processor] { raw->Watch(processor); });
    }
    return probe;
}

StallProbe::~StallProbe() {
    m_stopping = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

void StallProbe::Watch(int processor) {
    if (!TakeProcessor(processor))
        return;
    zel::Duration due = zel::WallTime() + kPeriod;
    while (!m_stopping) {
        const timespec until = ToTimespec(due);
        // A signal can end the sleep early; as the time is absolute, sleeping again does not put
        // off the wake.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
        }
        const zel::Duration woke = zel::WallTime();
        if (woke - due > kLate) {
            const std::scoped_lock lock(m_mutex);
            if (m_stalls.size() < kCapacity)
                m_stalls.push_back({processor, due, woke});
            else
                ++m_dropped;
        }
        // Counted from the wake, not from the missed time: due at 10 ms and awake at 15, the next
        // is due at 16, and the stall is one entry instead of five.
        due = woke + kPeriod;
    }
}

std::vector<MachineStall> StallProbe::TakeStalls() const {
    const std::scoped_lock lock(m_mutex);
    return m_stalls;
}

std::int64_t StallProbe::CountDropped() const {
    const std::scoped_lock lock(m_mutex);
    return m_dropped;
}

}  // namespace drive

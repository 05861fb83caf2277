#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/zel/time.h"

namespace drive {

/// A span in which one processor ran none of the process's threads that could have run: a wake of the stall probe
/// that came late, from when it was due to when it came, by the machine's monotonic clock.
struct MachineStall {
    int processor = 0;
    zel::Duration from{};
    zel::Duration to{};
};

/// A thread on each processor that the process may use, at the highest real-time priority, which sleeps a
/// millisecond at a time and notes each wake that comes late. No thread of user space can hold such a thread off its
/// processor: a late wake is the machine's own stall (the host of a virtual machine taking the processor, an
/// interrupt, the kernel's own work where it does not preempt itself), which lengthens any frame of the main thread on
/// that processor in it without being the game's. Each wake takes the processor from the game for a few
/// microseconds.
class StallProbe {
public:
    static constexpr zel::Duration kPeriod = std::chrono::milliseconds(1);
    /// A wake later than this past its time is a stall.
    static constexpr zel::Duration kLate = std::chrono::microseconds(500);
    /// The stalls kept, on every processor together; the rest are counted. A drawn battle from the title on a loaded
    /// machine meets some 100,000 in under an hour; the room is reserved, and only the stalls written take memory.
    static constexpr std::size_t kCapacity = 1 << 19;

    /// None where the process may not take a real-time priority, or may use no processor.
    static std::unique_ptr<StallProbe> Start();
    ~StallProbe();
    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;

    int CountProcessors() const { return static_cast<int>(m_threads.size()); }
    /// Those seen so far, each processor's in their order.
    std::vector<MachineStall> TakeStalls() const;
    /// Stalls beyond kCapacity, not kept.
    std::int64_t CountDropped() const;

private:
    StallProbe() = default;
    void Watch(int processor);

    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::vector<MachineStall> m_stalls;
    std::int64_t m_dropped = 0;
    std::vector<std::thread> m_threads;
};

}  // namespace drive

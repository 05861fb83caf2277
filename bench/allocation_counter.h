#pragma once

// Counts every allocation call of a benchmark program (malloc, calloc, realloc and so operator new), to show that a
// path allocates nothing. Include it once in a program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/frame_threads.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"

namespace bench {

/// The calls of the calling thread so far, which counts as the main thread from the first call.
inline std::int64_t CountMainThreadAllocations() {
    static const bool named = (zel::TallyAllocationsAs(zel::kMainThreadName), true);
    return named ? zel::CountedAllocations(zel::kMainThreadName) : 0;
}

/// Reports how often the calling thread allocates per iteration while this exists.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state) {}
    ~AllocationCounter() {
        const auto count = static_cast<double>(CountMainThreadAllocations() - m_before);
        m_state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    std::int64_t m_before = CountMainThreadAllocations();
};

/// Counts the allocation calls of the game's frames as the driver's report does: the main thread's within each
/// frame, and the sound's and the board's threads' from the end of one frame to the end of the next. Reports each
/// thread's mean and most a frame, as "main_allocs" and "main_allocs_max", for the threads that have run.
class FrameAllocationCounter {
public:
    FrameAllocationCounter() { CountMainThreadAllocations(); }

    void BeginFrame() { m_mainBefore = CountMainThreadAllocations(); }
    void EndFrame() {
        const std::int64_t mainAfter = CountMainThreadAllocations();
        const app::FrameAllocations counts = app::CountFrameThreadAllocations();
        for (std::size_t thread = 0; thread < app::kFrameThreadCount; ++thread) {
            const std::int64_t frame = thread == static_cast<std::size_t>(app::FrameThread::Main)
                                           ? mainAfter - m_mainBefore
                                           : counts[thread] - m_last[thread];
            m_total[thread] += frame;
            m_most[thread] = std::max(m_most[thread], frame);
        }
        m_last = counts;
        ++m_frames;
    }

    void Report(benchmark::State& state) const {
        for (std::size_t thread = 0; thread < app::kFrameThreadCount; ++thread) {
            if (!app::IsFrameThreadCounted(static_cast<app::FrameThread>(thread)))
                continue;
            const std::string name = std::string(app::kFrameThreadNames[thread]) + "_allocs";
            state.counters[name] = m_frames == 0 ? 0.0 : static_cast<double>(m_total[thread]) / m_frames;
            state.counters[name + "_max"] = static_cast<double>(m_most[thread]);
        }
    }

private:
    app::FrameAllocations m_last = app::CountFrameThreadAllocations();
    app::FrameAllocations m_total{};
    app::FrameAllocations m_most{};
    std::int64_t m_mainBefore = 0;
    std::int64_t m_frames = 0;
};

}  // namespace bench

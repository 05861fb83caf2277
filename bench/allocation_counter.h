#pragma once

// Counts every allocation call of a benchmark program (malloc, calloc, realloc and so operator new), to show that a
// path allocates nothing. Include it once in a program.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"

namespace bench {

/// Reports how often the calling thread allocates per iteration while this exists.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state) {}
    ~AllocationCounter() {
        const auto count = static_cast<double>(Count() - m_before);
        m_state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    }

private:
    static std::int64_t Count() {
        static const bool named = (zel::TallyAllocationsAs(zel::kMainThreadName), true);
        return named ? zel::CountedAllocations(zel::kMainThreadName) : 0;
    }

    benchmark::State& m_state;
    std::int64_t m_before = Count();
};

}  // namespace bench

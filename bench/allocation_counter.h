#pragma once

// Replaces the global allocation functions of a benchmark program, to show that a path allocates nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline thread_local std::int64_t g_allocations = 0;

/// Reports how often the calling thread allocates per iteration while this exists.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : m_state(state) {}
    ~AllocationCounter() {
        const auto count = static_cast<double>(g_allocations - m_before);
        m_state.counters["allocations"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_state;
    std::int64_t m_before = g_allocations;
};

}  // namespace bench

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++bench::g_allocations;
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

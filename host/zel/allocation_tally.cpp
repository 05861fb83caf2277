#include "host/zel/allocation_tally.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zel {
namespace {

using Tally = std::atomic<std::int64_t>;

/// Plain storage, so that an allocation made before any constructor has run finds it ready.
constinit thread_local Tally* t_tally = nullptr;
constinit std::atomic<bool> g_counted = false;

struct Tallies {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Tally>, std::less<>> byName;
};

Tallies& GetTallies() {
    static auto* const tallies = new Tallies;  // Threads may still allocate while the program ends.
    return *tallies;
}

}  // namespace

void TallyAllocationsAs(std::string_view threadName) {
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    auto found = tallies.byName.find(threadName);
    if (found == tallies.byName.end())
        found = tallies.byName.emplace(std::string(threadName), std::make_unique<Tally>(0)).first;
    t_tally = found->second.get();
}

std::int64_t CountedAllocations(std::string_view threadName) {
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    const auto found = tallies.byName.find(threadName);
    return found == tallies.byName.end() ? 0 : found->second->load(std::memory_order_relaxed);
}

bool IsTallied(std::string_view threadName) {
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    return tallies.byName.contains(threadName);
}

bool AreAllocationsCounted() {
    return g_counted.load(std::memory_order_relaxed);
}

void NoteAllocation() noexcept {
    if (Tally* tally = t_tally)
        tally->fetch_add(1, std::memory_order_relaxed);
}

void MarkAllocationsCounted() noexcept {
    g_counted.store(true, std::memory_order_relaxed);
}

}  // namespace zel

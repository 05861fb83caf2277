#include "host/zel/allocation_tally.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace zel {
namespace {

using Tally = AllocationTally;

/// Plain storage, so that an allocation made before any constructor has run finds it ready.
constinit thread_local Tally* t_tally = nullptr;
constinit thread_local const std::string* t_name = nullptr;
constinit thread_local Tally* t_driverTally = nullptr;
constinit std::atomic<bool> g_counted = false;

struct Tallies {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Tally>, std::less<>> byName;
};

constexpr std::string_view kGraphicsDriverSuffix = " graphics driver";

Tallies& GetTallies() {
    static auto* const tallies = new Tallies;  // Threads may still allocate while the program ends.
    return *tallies;
}

/// The tally of that name, made if need be. Its name stays where it is.
std::pair<const std::string*, Tally*> FindOrAddTally(std::string_view name) {
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    auto found = tallies.byName.find(name);
    if (found == tallies.byName.end())
        found = tallies.byName.emplace(std::string(name), std::make_unique<Tally>(0)).first;
    return {&found->first, found->second.get()};
}

}  // namespace

void TallyAllocationsAs(std::string_view threadName) {
    std::tie(t_name, t_tally) = FindOrAddTally(threadName);
    t_driverTally = nullptr;
}

std::string GraphicsDriverTallyName(std::string_view threadName) {
    return std::string(threadName) + std::string(kGraphicsDriverSuffix);
}

GraphicsDriverCalls::GraphicsDriverCalls() : m_saved(t_tally) {
    if (!t_tally)
        return;
    if (!t_driverTally) {
        // Its first making is the tally's own work, counted nowhere.
        t_tally = nullptr;
        t_driverTally = FindOrAddTally(GraphicsDriverTallyName(*t_name)).second;
    }
    t_tally = t_driverTally;
}

GraphicsDriverCalls::~GraphicsDriverCalls() {
    t_tally = m_saved;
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

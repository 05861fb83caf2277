#include "host/zel/allocation_tally.h"

#include <sys/prctl.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace zel {
namespace {

using Tally = AllocationTally;

/// Plain storage, so that an allocation made before any constructor has run finds it ready.
constinit thread_local Tally* t_tally = nullptr;
constinit thread_local const std::string* t_name = nullptr;
constinit thread_local Tally* t_driverTally = nullptr;
/// While the thread works on the tallies themselves, whose own allocations count nowhere.
constinit thread_local bool t_inTallies = false;
constinit std::atomic<bool> g_counted = false;

/// A thread's name as the system holds it, at most 15 letters.
using SystemName = std::array<char, 16>;
/// The main thread's, which every thread that it starts inherits until it takes one of its own.
constinit SystemName g_mainSystemName{};

struct Tallies {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Tally>, std::less<>> byName;
    /// The names that threads took themselves; another thread of such a system name inherited it.
    std::set<std::string, std::less<>> taken;
};

constexpr std::string_view kGraphicsDriverSuffix = " graphics driver";
/// For a thread that took no name, neither here nor from the system.
constexpr std::string_view kUnnamedThread = "unnamed";

class InTallies {
public:
    InTallies() : m_outer(std::exchange(t_inTallies, true)) {}
    ~InTallies() { t_inTallies = m_outer; }
    InTallies(const InTallies&) = delete;
    InTallies& operator=(const InTallies&) = delete;

private:
    bool m_outer;
};

SystemName GetSystemName() {
    SystemName name{};
    prctl(PR_GET_NAME, name.data());
    return name;
}

Tallies& GetTallies() {
    static auto* const tallies = new Tallies;  // Threads may still allocate while the program ends.
    return *tallies;
}

using NamedTally = std::pair<const std::string*, Tally*>;

NamedTally FindOrAddTallyLocked(Tallies& tallies, std::string_view name) {
    auto found = tallies.byName.find(name);
    if (found == tallies.byName.end())
        found = tallies.byName.emplace(std::string(name), std::make_unique<Tally>(0)).first;
    return {&found->first, found->second.get()};
}

/// The tally of that name, made if need be. Its name stays where it is.
NamedTally FindOrAddTally(std::string_view name) {
    const InTallies inTallies;
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    return FindOrAddTallyLocked(tallies, name);
}

/// For a thread that took no name here, as it first allocates: the name that the system knows it by, unless that is
/// one that it inherited from the thread that started it.
NamedTally FindSystemNamedTally() {
    const InTallies inTallies;
    const SystemName systemName = GetSystemName();
    const std::string_view name(systemName.data());
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    const bool inherited = name.empty() || name == g_mainSystemName.data() || tallies.taken.contains(name);
    return FindOrAddTallyLocked(tallies, inherited ? kUnnamedThread : name);
}

}  // namespace

void TallyAllocationsAs(std::string_view threadName) {
    {
        const InTallies inTallies;
        Tallies& tallies = GetTallies();
        const std::scoped_lock lock(tallies.mutex);
        std::tie(t_name, t_tally) = FindOrAddTallyLocked(tallies, threadName);
        tallies.taken.emplace(threadName);
    }
    t_driverTally = nullptr;
}

CountingName::CountingName(std::string_view name) {
    std::tie(m_name, m_tally) = FindOrAddTally(name);
    m_driverTally = FindOrAddTally(GraphicsDriverTallyName(name)).second;
}

AllocationsCountedAs::AllocationsCountedAs(const CountingName& name)
    : m_savedName(std::exchange(t_name, name.m_name)),
      m_savedTally(std::exchange(t_tally, name.m_tally)),
      m_savedDriverTally(std::exchange(t_driverTally, name.m_driverTally)) {}

AllocationsCountedAs::~AllocationsCountedAs() {
    t_name = m_savedName;
    t_tally = m_savedTally;
    t_driverTally = m_savedDriverTally;
}

std::string GraphicsDriverTallyName(std::string_view threadName) {
    return std::string(threadName) + std::string(kGraphicsDriverSuffix);
}

GraphicsDriverCalls::GraphicsDriverCalls() {
    // Its first making is the tally's own work, counted nowhere.
    const InTallies inTallies;
    if (!t_tally && AreAllocationsCounted())
        std::tie(t_name, t_tally) = FindSystemNamedTally();
    m_saved = t_tally;
    if (!t_tally)
        return;
    if (!t_driverTally)
        t_driverTally = FindOrAddTally(GraphicsDriverTallyName(*t_name)).second;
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

std::vector<std::pair<std::string, std::int64_t>> CountAllAllocations() {
    // Its own allocations are the tally's work, counted nowhere, and so never wait for the lock that it holds.
    const InTallies inTallies;
    std::vector<std::pair<std::string, std::int64_t>> counts;
    Tallies& tallies = GetTallies();
    const std::scoped_lock lock(tallies.mutex);
    for (const auto& [name, tally] : tallies.byName)
        counts.emplace_back(name, tally->load(std::memory_order_relaxed));
    return counts;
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
    if (t_inTallies)
        return;
    if (!t_tally) {
        if (!AreAllocationsCounted())
            return;
        try {
            std::tie(t_name, t_tally) = FindSystemNamedTally();
        } catch (...) {
            return;  // Out of memory: the caller's own call fails as it will.
        }
    }
    t_tally->fetch_add(1, std::memory_order_relaxed);
}

void MarkAllocationsCounted() noexcept {
    g_mainSystemName = GetSystemName();
    g_counted.store(true, std::memory_order_relaxed);
}

}  // namespace zel

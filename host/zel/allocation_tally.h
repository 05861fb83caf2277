#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Allocation calls (malloc, calloc, realloc, the aligned ones and so every operator new) counted by the name of the
// thread that made them, every thread of the program, in the programs that count them: those that include
// host/zel/counting_allocator.h. Elsewhere every count stays 0.

namespace zel {

/// The count of the calls made under one name.
using AllocationTally = std::atomic<std::int64_t>;

/// The name under which a program's main thread counts, once it takes it.
inline constexpr std::string_view kMainThreadName = "main";

/// From now on the calling thread's allocations count under this name; threads of one name share a count.
void TallyAllocationsAs(std::string_view threadName);

/// A name's tallies, its own and its graphics driver's, found once.
class CountingName {
public:
    explicit CountingName(std::string_view name);

private:
    friend class AllocationsCountedAs;
    const std::string* m_name = nullptr;
    AllocationTally* m_tally = nullptr;
    AllocationTally* m_driverTally = nullptr;
};

/// While it lives, the calling thread's allocations count under the name, and its calls into the graphics driver under
/// GraphicsDriverTallyName of it; then under the names of before. For a thread that does the work of two by turns: it
/// allocates nothing.
class AllocationsCountedAs {
public:
    explicit AllocationsCountedAs(const CountingName& name);
    ~AllocationsCountedAs();
    AllocationsCountedAs(const AllocationsCountedAs&) = delete;
    AllocationsCountedAs& operator=(const AllocationsCountedAs&) = delete;

private:
    const std::string* m_savedName = nullptr;
    AllocationTally* m_savedTally = nullptr;
    AllocationTally* m_savedDriverTally = nullptr;
};

/// The name under which a thread's calls into the graphics driver count.
std::string GraphicsDriverTallyName(std::string_view threadName);

/// While it lives, the calling thread's allocations count apart, under GraphicsDriverTallyName of the thread's: for
/// the calls into the graphics driver, which allocates as it likes. Only around the driver's calls.
class GraphicsDriverCalls {
public:
    GraphicsDriverCalls();
    ~GraphicsDriverCalls();
    GraphicsDriverCalls(const GraphicsDriverCalls&) = delete;
    GraphicsDriverCalls& operator=(const GraphicsDriverCalls&) = delete;

private:
    AllocationTally* m_saved = nullptr;
};

/// The calls counted under the name so far; 0 for a name that no thread took.
std::int64_t CountedAllocations(std::string_view threadName);
/// Every name's calls so far, in the order of the names: each that a thread took, the name of a thread that took
/// none here as the system knows it ("unnamed" where it only has the one that it inherited), and the graphics
/// driver's of each thread apart.
std::vector<std::pair<std::string, std::int64_t>> CountAllAllocations();
/// Whether a thread has taken the name.
bool IsTallied(std::string_view threadName);

/// Whether this program counts its allocations.
bool AreAllocationsCounted();

/// For the counting allocator: one call by the calling thread.
void NoteAllocation() noexcept;
/// For the counting allocator, once as the program starts.
void MarkAllocationsCounted() noexcept;

}  // namespace zel

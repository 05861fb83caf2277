#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the operating system knows of the process and the machine.

namespace zel {

/// The environment variables by name. Of several with one name the last holds.
std::map<std::string, std::string> ReadProcessEnvironment();

struct SystemMemory {
    std::uint64_t totalBytes = 0;
    std::uint64_t usedBytes = 0;
    std::uint64_t totalSwapBytes = 0;
    std::uint64_t usedSwapBytes = 0;
};

SystemMemory GetSystemMemory();

/// The heap's arenas, the main thread's among them. A thread takes an arena of its own while there are fewer, and
/// shares one after; an arena keeps what its threads freed for its threads alone.
constexpr int kHeapArenas = 4;

/// Keeps the process's threads to `kHeapArenas` arenas; first thing in `main`, for the heap settles its limit for
/// good once it has made more than eight. Its own limit is eight a processor: the threads that come and go (a
/// battle's renders start theirs for each piece, the loaders and the workers) left up to 65 arenas, each keeping what
/// its last work freed, some 250 MiB at a battle's peak that no thread used.
void LimitHeapArenas();

/// Gives back to the system the pages that the heap holds free, in every thread's arena. The heap keeps what a
/// frame frees for the next one; between credits that is only memory lost to others. Some milliseconds on a large
/// heap.
void ReturnFreeMemory();

}  // namespace zel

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

/// Gives back to the system the pages that the heap holds free, in every thread's arena. The heap keeps what a
/// frame frees for the next one; between credits that is only memory lost to others. Some milliseconds on a large
/// heap.
void ReturnFreeMemory();

}  // namespace zel

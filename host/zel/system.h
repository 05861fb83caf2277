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

}  // namespace zel

#pragma once

#include <string>
#include <vector>

// The last 32 lines that scenes wrote about their life, for reading after a fault in a debugger or a test. Any thread
// may write.

[[gnu::format(printf, 1, 2)]] void TraceRingPrintf(const char* format, ...);

namespace platform {

/// Oldest first.
std::vector<std::string> GetTraceRingLines();

}  // namespace platform

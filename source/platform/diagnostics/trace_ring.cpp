/*
 * Keeps the last 32 formatted lines in memory under one lock, where a writer fills the slot at
 * `next` and a reader gets copies, oldest first.
 */
#include "platform/diagnostics/trace_ring.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <mutex>

#include "platform/text/format.h"

namespace {

constexpr std::size_t kLineCount = 32;
constexpr std::size_t kLongestLine = 255;

struct TraceRing {
    std::mutex mutex;
    std::array<std::string, kLineCount> lines;
    std::size_t next = 0;
    std::size_t count = 0;
};

TraceRing& GetRing() {
    // Made on first use, so even code that runs during static initialisation can trace.
    static TraceRing ring;
    return ring;
}

}  // namespace

void TraceRingPrintf(const char* format, ...) {
    std::string line;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(line, format, arguments);
    va_end(arguments);
    if (line.size() > kLongestLine)
        line.resize(kLongestLine);
    TraceRing& ring = GetRing();
    const std::scoped_lock lock(ring.mutex);
    ring.lines[ring.next] = std::move(line);
    ring.next = (ring.next + 1) % kLineCount;
    ring.count = std::min(ring.count + 1, kLineCount);
}

namespace platform {

std::vector<std::string> GetTraceRingLines() {
    TraceRing& ring = GetRing();
    const std::scoped_lock lock(ring.mutex);
    std::vector<std::string> lines;
    // The oldest line lies `count` slots before `next`; adding 32 first keeps the unsigned
    // difference from going below zero. After 34 lines `next` is 2, so the slots run from 2 to 31,
    // then 0 and 1.
    for (std::size_t i = 0; i < ring.count; ++i)
        lines.push_back(ring.lines[(ring.next + kLineCount - ring.count + i) % kLineCount]);
    return lines;
}

}  // namespace platform

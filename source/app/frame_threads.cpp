/*
 * Adds up the allocation tallies kept under thread names into one count for each FrameThread, and
 * tells whether such a count means anything. Both functions read the same table, whose rows must
 * stand in the order of the enumeration.
 */
#include "app/frame_threads.h"

#include <algorithm>
#include <string>

#include "host/audio/desktop_output.h"
#include "host/zel/allocation_tally.h"

namespace app {
namespace {

/// The names under which each of them tallies its allocations.
const std::string kMainGraphicsName = zel::GraphicsDriverTallyName(zel::kMainThreadName);
// Empty names only fill up a row, and both readers skip them. The entries are views, so
// kMainGraphicsName has to be a lasting string defined before them.
const std::string_view kTallyNames[kFrameThreadCount][3] = {
    {zel::kMainThreadName, {}, {}},
    {"Pro Audio", "audio driver", audio::kDeviceThreadName},
    {"board", {}, {}},
    {kMainGraphicsName, {}, {}},
};

}  // namespace

FrameAllocations CountFrameThreadAllocations() {
    FrameAllocations counts{};
    for (std::size_t thread = 0; thread < kFrameThreadCount; ++thread) {
        for (const std::string_view name : kTallyNames[thread])
            counts[thread] += name.empty() ? 0 : zel::CountedAllocations(name);
    }
    return counts;
}

bool IsFrameThreadCounted(FrameThread thread) {
    return zel::AreAllocationsCounted() &&
           std::ranges::any_of(kTallyNames[static_cast<std::size_t>(thread)],
                               [](std::string_view name) { return !name.empty() && zel::IsTallied(name); });
}

}  // namespace app

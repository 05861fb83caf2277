#include "tools/drive/steps/allocation_checks.h"

#include <algorithm>
#include <ranges>
#include <string_view>

#include "app/frame_threads.h"
#include "host/zel/allocation_tally.h"
#include "tools/drive/session.h"

namespace drive {

std::vector<std::size_t> ToCountedThreads(const std::string& list) {
    std::vector<std::size_t> threads;
    for (const auto part : std::views::split(list, ',')) {
        const std::string_view name(part.begin(), part.end());
        const auto named = std::ranges::find(kFrameThreadNames, name);
        if (named == kFrameThreadNames.end())
            throw StepFailure("the counted threads are main, audio, board and graphics, not \"" + std::string(name) +
                              "\"");
        const auto thread = static_cast<std::size_t>(named - kFrameThreadNames.begin());
        if (!app::IsFrameThreadCounted(static_cast<FrameThread>(thread)))
            throw StepFailure(zel::AreAllocationsCounted() ? "no " + std::string(name) + " thread has run"
                                                           : "this program does not count allocations");
        threads.push_back(thread);
    }
    return threads;
}

void CheckFrameAllocations(const Session& session, const std::vector<std::size_t>& threads, int frame) {
    for (const std::size_t thread : threads) {
        if (const std::int64_t count = session.GetLastFrameAllocations()[thread]; count != 0)
            throw StepFailure("frame " + std::to_string(frame) + " allocated " + std::to_string(count) + " times on " +
                              std::string(kFrameThreadNames[thread]));
    }
}

}  // namespace drive

/*
 * Runs frames for a step and fails at the first in which a named thread has allocated. The
 * constructor turns the names into indexes and keeps the totals of that moment; RunFrame looks at
 * the session's counts for the frame just run, and Record reports how far the totals have grown
 * since.
 */
#include "tools/drive/steps/allocation_checks.h"

#include <algorithm>
#include <ranges>
#include <string_view>

#include "app/frame_threads.h"
#include "host/zel/allocation_tally.h"
#include "tools/drive/session.h"

namespace drive {
namespace {

/// The counted threads that a comma-separated list names, by their places in app::kFrameThreadNames.
std::vector<std::size_t> ToCountedThreads(const std::string& list) {
    std::vector<std::size_t> threads;
    for (const auto part : std::views::split(list, ',')) {
        const std::string_view name(part.begin(), part.end());
        // Names must match exactly: in "main, audio" the second part starts with a blank and is
        // refused.
        const auto named = std::ranges::find(kFrameThreadNames, name);
        if (named == kFrameThreadNames.end())
            throw StepFailure("the counted threads are main, audio, board and graphics, not \"" + std::string(name) +
                              "\"");
        // The index doubles as the FrameThread value, so names and enumerators must keep the same
        // order.
        const auto thread = static_cast<std::size_t>(named - kFrameThreadNames.begin());
        if (!app::IsFrameThreadCounted(static_cast<FrameThread>(thread)))
            throw StepFailure(zel::AreAllocationsCounted() ? "no " + std::string(name) + " thread has run"
                                                           : "this program does not count allocations");
        threads.push_back(thread);
    }
    return threads;
}

}  // namespace

AllocationCheck::AllocationCheck(Session& session, const std::string& threadList)
    : m_session(session), m_threads(ToCountedThreads(threadList)), m_before(zel::CountAllAllocations()) {}

void AllocationCheck::RunFrame() {
    // Throws if the game has ended, so only finished frames are counted, the first as 1.
    m_session.RunFrames(1);
    ++m_frames;
    for (const std::size_t thread : m_threads) {
        if (const std::int64_t count = m_session.GetLastFrameAllocations()[thread]; count != 0) {
            // Has to come before the throw, which leaves the function.
            Record();
            throw StepFailure("frame " + std::to_string(m_frames) + " allocated " + std::to_string(count) +
                              " times on " + std::string(kFrameThreadNames[thread]));
        }
    }
}

void AllocationCheck::Record() const {
    HeldAllocations held{.frames = m_frames};
    for (const auto& [name, count] : zel::CountAllAllocations()) {
        // A thread that first counted after the start has no earlier total and begins at zero: 40
        // then and 43 now give 3, a new one at 12 gives 12.
        const auto before = std::ranges::find(m_before, name, &std::pair<std::string, std::int64_t>::first);
        held.byThread[name] = count - (before == m_before.end() ? 0 : before->second);
    }
    m_session.GetReport().heldAllocations.push_back(std::move(held));
}

}  // namespace drive

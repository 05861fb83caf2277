#include "tools/drive/stall_probe.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <thread>

using namespace std::chrono_literals;

namespace {

/// Whether the calling thread now runs only on `processor`, at `policy`'s highest priority.
bool Take(int processor, int policy) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(processor, &only);
    sched_param priority{};
    priority.sched_priority = sched_get_priority_max(policy);
    return sched_setaffinity(0, sizeof only, &only) == 0 &&
           pthread_setschedparam(pthread_self(), policy, &priority) == 0;
}

/// The lowest processor that the process may use.
int FirstProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int processor = 0;
    while (!CPU_ISSET(processor, &allowed))
        ++processor;
    return processor;
}

}  // namespace

// Started by a thread held to one processor, the probe watches that one. A thread of its own priority that holds the
// processor for a while keeps its wake from coming on time: that is one stall, of about that span, and the wakes that
// came on time are none.
TEST(StallProbe, WatchesEachProcessorThatItMayUseAndNotesTheWakesThatCameLate) {
    constexpr zel::Duration kHeld = 6ms;
    std::unique_ptr<drive::StallProbe> probe;
    const int processor = FirstProcessor();
    const zel::Duration started = zel::WallTime();
    bool mayTakeRealTime = false;
    bool held = false;
    std::thread([&] {
        ASSERT_TRUE(Take(processor, SCHED_OTHER));
        probe = drive::StallProbe::Start();
        if (!Take(processor, SCHED_FIFO))
            return;
        mayTakeRealTime = true;
        if (!probe)
            return;
        std::this_thread::sleep_for(20ms);
        for (const zel::Duration from = zel::WallTime(); zel::WallTime() - from < kHeld;) {
        }
        held = true;
        sched_param plain{};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &plain);
        std::this_thread::sleep_for(20ms);
    }).join();
    // Where no thread may take a real-time priority, it starts none, which is all there is to see.
    if (!mayTakeRealTime) {
        EXPECT_FALSE(probe);
        return;
    }
    ASSERT_TRUE(probe);
    ASSERT_TRUE(held);
    EXPECT_EQ(probe->CountProcessors(), 1);

    const std::vector<drive::MachineStall> stalls = probe->TakeStalls();
    probe.reset();
    const auto longest = std::ranges::max_element(stalls, {}, [](const auto& s) { return s.to - s.from; });
    ASSERT_NE(longest, stalls.end());
    EXPECT_EQ(longest->processor, processor);
    EXPECT_GT(longest->to - longest->from, kHeld / 2);
    EXPECT_LE(longest->to - longest->from, kHeld + drive::StallProbe::kPeriod * 2);
    EXPECT_LE(stalls.size(), 4U) << "the machine's own stalls are rare";
    for (const drive::MachineStall& stall : stalls)
        EXPECT_GE(stall.from, started) << "none is due before the probe started";
}

#include <gtest/gtest.h>
#include <sched.h>

#include "host/zel/thread.h"
#include "host/zel/time.h"

namespace {

// On the real clock a load lowered to the idle class gives way to every other thread, and the thread that lowers
// itself leaves the others as they were; on the stepped clock, where threads take turns, nothing changes.
TEST(IdlePriority, PutsOnlyTheCallingThreadInTheSystemsIdleClassOnTheRealClock) {
    ASSERT_FALSE(zel::IsClockStepped());
    int lowered = -1;
    bool granted = false;
    zel::Thread load("load", [&] {
        granted = zel::LowerToIdlePriority();
        lowered = sched_getscheduler(0);
    });
    load.Join();
    EXPECT_TRUE(granted);
    EXPECT_EQ(lowered, SCHED_IDLE);
    EXPECT_NE(sched_getscheduler(0), SCHED_IDLE);

    const zel::SteppedClock stepped;
    int kept = -1;
    zel::Thread steppedLoad("load", [&] {
        EXPECT_TRUE(zel::LowerToIdlePriority());
        kept = sched_getscheduler(0);
    });
    steppedLoad.Join();
    EXPECT_NE(kept, SCHED_IDLE);
}

}  // namespace

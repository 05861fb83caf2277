#include <gtest/gtest.h>

#include <thread>

#include "host/zel/allocation_tally.h"

namespace {

/// The graphics driver's allocations count apart from the thread's own, and the thread's count comes back after.
TEST(AllocationTally, CountsTheGraphicsDriversCallsApart) {
    std::thread([] {
        constexpr std::string_view kName = "tally test";
        const std::string driverName = zel::GraphicsDriverTallyName(kName);
        EXPECT_FALSE(zel::IsTallied(kName));
        zel::TallyAllocationsAs(kName);
        EXPECT_TRUE(zel::IsTallied(kName));
        zel::NoteAllocation();
        {
            const zel::GraphicsDriverCalls driver;
            zel::NoteAllocation();
            zel::NoteAllocation();
            const zel::GraphicsDriverCalls nested;
            zel::NoteAllocation();
        }
        zel::NoteAllocation();
        EXPECT_EQ(zel::CountedAllocations(kName), 2);
        EXPECT_EQ(zel::CountedAllocations(driverName), 3);
    }).join();
}

/// A thread that counts nothing counts nothing in the driver either.
TEST(AllocationTally, AnUntalliedThreadCountsNoDriverCalls) {
    std::thread([] {
        const zel::GraphicsDriverCalls driver;
        zel::NoteAllocation();
    }).join();
    EXPECT_FALSE(zel::IsTallied(zel::GraphicsDriverTallyName("")));
}

}  // namespace

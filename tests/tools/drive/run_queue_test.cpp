#include "tools/drive/run_queue.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

// The waiting time is the line's second number; a line that lacks it, or whose second word is no number, gives none.
TEST(RunQueue, ReadsTheWaitingTimeOfASchedulingLineAndNothingOfAGarbledOne) {
    struct Case {
        const char* line;
        zel::Duration queued;
    };
    constexpr Case kCases[] = {
        {"8123456789 4200 317\n", 4200ns},
        {"0 9223372036854775807 1", zel::Duration::max()},
        {"8123456789 4200", 4200ns},
        {"", 0ns},
        {"8123456789", 0ns},
        {"8123456789 ", 0ns},
        {"8123456789 x4200 317", 0ns},
        {"8123456789 99999999999999999999 317", 0ns},
    };
    for (const auto& [line, queued] : kCases)
        EXPECT_EQ(drive::ReadTimeQueued(line), queued) << '"' << line << '"';
}

// Two threads held to one processor, each busy for a while, wait for each other: the system's count of it is read.
TEST(RunQueue, CountsTheTimeThatAThreadWaitedForItsProcessor) {
    constexpr zel::Duration kBusy = 30ms;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    std::atomic<std::int64_t> queued = 0;
    const auto spin = [&] {
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        const zel::Duration from = drive::TimeQueued();
        for (const zel::Duration start = zel::ThreadCpuTime(); zel::ThreadCpuTime() - start < kBusy;) {
        }
        queued += (drive::TimeQueued() - from).count();
    };
    std::thread first(spin);
    std::thread second(spin);
    first.join();
    second.join();
    EXPECT_GT(queued, 0);
}

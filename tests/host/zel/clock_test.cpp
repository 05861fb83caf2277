/*
 * Checks a stepped clock, on which computing takes no time and the tick jumps to the next due
 * moment once the threads wait, and then the locks without it. A stepped test holds a SteppedClock
 * for its scope, lets threads sleep or wait, and compares the tick with an exact number. The last
 * test makes no such clock, so its order comes from a mutex and a condition alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "host/zel/thread.h"

using namespace std::chrono_literals;

TEST(SteppedClock, JumpsOverLongWaitsAndJoinsSleepers) {
    const zel::SteppedClock clock;
    zel::Thread sleeper("sleeper", [] { zel_thread_sleep(300'000); });
    sleeper.Join();
    EXPECT_EQ(zel_time_tick_msec(), 300'000);
    const ZelDate date = zel_time_to_date(zel_time_now_msec() / 1000);
    // The year counts from 1900 and the month from 0, so noon plus 300 seconds reads as 12:05 on
    // 15 January 2026, weekday 4 being Thursday.
    EXPECT_EQ(std::tuple(date.year, date.month, date.day, date.hour, date.minute, date.weekday),
              std::tuple(126, 0, 15, 12, 5, 4));
    EXPECT_EQ(zel_time_from_date(date), zel::kSteppedCalendarStart + 300);
}

TEST(SteppedClock, WorkTakesNoTime) {
    const zel::SteppedClock clock;
    std::atomic<bool> done = false;
    const zel::Thread worker("worker", [&] {
        while (zel::ThreadCpuTime() < 50ms) {
        }
        done = true;
    });
    // The clock stands still while the worker computes, so the first sleep ends only after done is
    // set; a second round would make the tick 20.
    while (!done)
        zel_thread_sleep(10);
    EXPECT_EQ(zel_time_tick_msec(), 10);
}

TEST(SteppedClock, RunsThreadsDueTogetherInTheOrderOfTheirCreation) {
    const zel::SteppedClock clock;
    std::string order;
    std::vector<zel::Thread> threads;
    for (const char name : {'a', 'b', 'c'}) {
        threads.emplace_back("ticker", [&order, name] {
            for (int i = 0; i < 2; ++i) {
                zel_thread_sleep(name == 'a' ? 20 : 10);
                order += name;
            }
        });
    }
    threads.clear();
    // At 10 b and c wake, at 20 a, b and c, and at 40 a alone: bc, abc, a.
    EXPECT_EQ(order, "bcabca");
}

// A poll sees work where a thread that woke at the end of every period would: at the first end after the work came,
// and, when both fall due together, after the threads made before it and before those made after it.
TEST(SteppedClock, APollWakesAtTheFirstEndOfAPeriodAfterWorkHasCome) {
    const zel::SteppedClock clock;
    std::atomic<int> work = 0;
    std::atomic<bool> stop = false;
    std::vector<std::int64_t> wakes;
    const zel::Thread poller("poller", [&] {
        while (!stop) {
            zel::SleepForPoll(10ms, [&] { return work > 0 || stop; });
            wakes.push_back(zel_time_tick_msec());
            work = 0;
        }
    });
    const zel::Thread later("later", [&] {
        zel_thread_sleep(20);
        ++work;  // Too late for the poll that ends now: the poller comes first.
    });
    zel_thread_sleep(40);
    ++work;  // In time for the poll that ends now: this thread comes first.
    zel_thread_sleep(15);
    stop = true;
    zel_thread_sleep(20);
    // Work added at 20 waits for 30, work added at 40 is seen at 40, and the stop at 55 is seen at
    // 60.
    EXPECT_EQ(wakes, (std::vector<std::int64_t>{30, 40, 60}));
}

TEST(SteppedClock, MovesOnWhileAMutexIsHeldAcrossASleep) {
    const zel::SteppedClock clock;
    zel::Mutex mutex;
    const zel::Thread holder("holder", [&] {
        const std::scoped_lock outer(mutex);
        const std::scoped_lock inner(mutex);
        zel_thread_sleep(500);
    });
    // Lets the holder take the mutex first, so that the lock below has to wait from 1 to 500.
    zel_thread_sleep(1);
    EXPECT_FALSE(mutex.try_lock());
    const std::scoped_lock lock(mutex);
    EXPECT_EQ(zel_time_tick_msec(), 500);
}

TEST(SteppedClock, TakesInAndLetsGoOfAThreadThatOutlivesIt) {
    zel::Semaphore jobs;
    zel::Event firstDone;
    const zel::Thread worker("worker", [&] {
        jobs.Wait();
        zel_thread_sleep(60'000);
        firstDone.Set();
        jobs.Wait();
    });
    {
        const zel::SteppedClock clock;
        EXPECT_FALSE(firstDone.Wait(5s));
        jobs.Post();
        EXPECT_TRUE(firstDone.Wait());
        // The wait that timed out took 5 seconds and the worker's sleep 60.
        EXPECT_EQ(zel::Now(), 65s);
    }
    // Ends the worker's second wait, without which its thread would never finish.
    jobs.Post();
}

TEST(RealClock, ThreadsTakeTurnsUnderAMutexAndCondition) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    zel::Mutex mutex;
    zel::Condition changed;
    int turn = 0;
    std::vector<zel::Thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back("counter", [&, index] {
            for (int round = 0; round < kRounds; ++round) {
                std::unique_lock lock(mutex);
                changed.Wait(lock, [&] { return turn % kThreads == index; });
                ++turn;
                // One condition serves four different predicates, so waking a single thread could
                // pick one whose turn it is not, and all would wait on.
                changed.NotifyAll();
            }
        });
    }
    threads.clear();
    EXPECT_EQ(turn, kThreads * kRounds);
    EXPECT_FALSE(zel::Semaphore().Wait(1ms));
    EXPECT_EQ(zel::LiveThreadCount(), 0);
}

/*
 * Checks that the mutex can be taken again by the thread that holds it, and that it still keeps
 * other threads out until the last unlock.
 */
#include "host/vem/player_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using vem::PlayerMutex;

TEST(PlayerMutex, ItsHolderTakesItAgainWhileOthersWaitUntilItIsLetGoAsOftenAsTaken) {
    PlayerMutex mutex;
    std::atomic<bool> otherHasIt = false;
    mutex.lock();
    mutex.lock();
    std::thread other([&] {
        const std::scoped_lock lock(mutex);
        otherHasIt = true;
    });
    mutex.unlock();
    // One of two locks is still held; the wait gives the other thread time to get in if a single
    // unlock let go of everything.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherHasIt);
    // Has to come before the join, which would otherwise wait forever on a thread blocked in lock.
    mutex.unlock();
    other.join();
    EXPECT_TRUE(otherHasIt);
}

TEST(PlayerMutex, KeepsCountsRightUnderThreadsThatTakeItAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    PlayerMutex mutex;
    // A plain int, guarded by the mutex alone, so overlapping increments could lose counts and
    // miss 4 * 20000 = 80000.
    int count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                const std::scoped_lock outer(mutex);
                const std::scoped_lock inner(mutex);
                ++count;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(count, kThreads * kRounds);
}

}  // namespace

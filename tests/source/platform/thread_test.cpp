/*
 * Checks that threads and worker pools finish what they were given before they are destroyed. Work
 * is posted inside a scope and the results are read after it, so the destructor's wait is what
 * makes the plain variables ready to read. The stepped clock provides the time for the sleeps.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/worker_pool.h"
#include "tests/support/sandbox.h"

using ZelX::Threading::ZelBackgroundWorkerThreadPool;
using ZelX::Threading::ZelThread;

TEST(ZelThread, StartsOnceAndIsJoinedWhenItGoes) {
    const zel::SteppedClock clock;
    int runs = 0;
    {
        // Destroying a thread that was not started must not run its function, or runs would end at
        // 11.
        const ZelThread neverStarted("idle", [&] { runs += 10; });
        ZelThread thread("test", [&] {
            zel_thread_sleep(500);
            ++runs;
        });
        EXPECT_TRUE(thread.Start());
        EXPECT_FALSE(thread.Start());
        EXPECT_TRUE(thread.IsRunning());
    }
    EXPECT_EQ(runs, 1);
}

TEST(ZelThreadDeathTest, AssigningOverAThreadIsFatal) {
    const auto assign = [] {
        ZelThread thread("test", [] {});
        thread.Start();
        thread = ZelThread();
    };
    EXPECT_DEATH(assign(), "Assigned to already running ZelThread object");
}

TEST(WorkerPool, RunsEveryJobInOrderBeforeItGoes) {
    const zel::SteppedClock clock;
    std::string order;
    {
        ZelBackgroundWorkerThreadPool pool;
        const platform::BackgroundJob first = pool.Post([&] {
            zel_thread_sleep(10);
            order += 'a';
            // Posted from inside a running job, this one goes behind b and c, and the pool's
            // destructor has to wait for it too.
            pool.Post([&] { order += 'd'; });
        });
        pool.Post([&] { order += 'b'; });
        pool.Post([&] { order += 'c'; });
        EXPECT_FALSE(first->IsDone());
        EXPECT_EQ(pool.GetPendingCount(), 3u);
    }
    EXPECT_EQ(order, "abcd");
}

TEST(WorkerPool, WithoutAWorkerSaysSoAndStillRunsJobs) {
    const test::LogCapture log;
    // The refusal covers just the pool's construction. Without a worker, Post runs the job itself,
    // so it is done on return.
    zel::RefuseNewThreads(true);
    ZelBackgroundWorkerThreadPool pool;
    zel::RefuseNewThreads(false);
    EXPECT_TRUE(log.Contains("failed to start background worker"));
    EXPECT_TRUE(pool.Post([] {})->IsDone());
}

TEST(WorkerPool, TheSharedOneFinishesItsJobsWhenReleased) {
    bool ran = false;
    // The release must also finish a job that another job posts while it runs.
    GetBackgroundWorkerPool().Post([&] { GetBackgroundWorkerPool().Post([&] { ran = true; }); });
    platform::ReleaseBackgroundWorkerPool();
    EXPECT_TRUE(ran);
    EXPECT_EQ(zel::LiveThreadCount(), 0);
}

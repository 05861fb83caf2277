/*
 * Runs posted jobs on worker threads and keeps one shared pool. Post queues a job and counts it as
 * pending; WorkerMain takes it through TakeJob, runs it and lowers the count. One mutex guards the
 * queue, the count and the closing flag, and one condition announces their changes. The shared
 * pool has a mutex of its own for its making and release.
 */
#include "platform/worker_pool.h"

#include <algorithm>
#include <mutex>

#include "host/zel/log.h"

namespace ZelX::Threading {

void ZelBackgroundWorkerThreadPool::Job::Run() {
    m_body();
    m_done.Set();
}

ZelBackgroundWorkerThreadPool::ZelBackgroundWorkerThreadPool(int workerCount) {
    constexpr int kPriority = 2;
    constexpr std::uint32_t kStackSize = 0x100000;
    for (int i = 0; i < std::max(workerCount, 1); ++i) {
        ZelThread worker(
            "worker", [this] { WorkerMain(); }, kPriority, kStackSize);
        if (worker.Start())
            m_workers.push_back(std::move(worker));
        else
            zel_log_warning("ZelThread", "failed to start background worker %d", i);
    }
}

ZelBackgroundWorkerThreadPool::~ZelBackgroundWorkerThreadPool() {
    {
        // The flag is set under the mutex so that no worker can miss it between testing the
        // condition and falling asleep. The lock must go before the joins, as the workers need it
        // to empty the queue.
        const std::scoped_lock lock(m_mutex);
        m_closing = true;
        m_changed.NotifyAll();
    }
    for (ZelThread& worker : m_workers)
        worker.Join();
}

platform::BackgroundJob ZelBackgroundWorkerThreadPool::Post(std::function<void()> body) {
    auto job = std::make_shared<Job>(std::move(body));
    if (m_workers.empty()) {
        job->Run();
        return job;
    }
    const std::scoped_lock lock(m_mutex);
    m_queue.push_back(job);
    ++m_pending;
    // Workers and WaitUntilIdle sleep on the same condition; waking just one could pick an idle
    // waiter and leave the job lying.
    m_changed.NotifyAll();
    return job;
}

std::size_t ZelBackgroundWorkerThreadPool::GetPendingCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_pending;
}

// Not for use in a job that a worker runs: that job is itself still pending, so the count could
// not reach 0.
void ZelBackgroundWorkerThreadPool::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.Wait(lock, [this] { return m_pending == 0; });
}

void ZelBackgroundWorkerThreadPool::WorkerMain() {
    while (const platform::BackgroundJob job = TakeJob()) {
        job->Run();
        const std::scoped_lock lock(m_mutex);
        --m_pending;
        m_changed.NotifyAll();
    }
}

platform::BackgroundJob ZelBackgroundWorkerThreadPool::TakeJob() {
    std::unique_lock lock(m_mutex);
    m_changed.Wait(lock, [this] { return m_closing || !m_queue.empty(); });
    // After the wait an empty queue means that the pool is closing, and null ends the worker. Jobs
    // that remain are still handed out.
    if (m_queue.empty())
        return nullptr;
    platform::BackgroundJob job = std::move(m_queue.front());
    m_queue.pop_front();
    return job;
}

}  // namespace ZelX::Threading

namespace {

using Pool = ZelX::Threading::ZelBackgroundWorkerThreadPool;

struct SharedPool {
    zel::Mutex mutex;
    std::unique_ptr<Pool> pool;
};

SharedPool& GetSharedPool() {
    static SharedPool shared;
    return shared;
}

}  // namespace

Pool& GetBackgroundWorkerPool() {
    SharedPool& shared = GetSharedPool();
    const std::scoped_lock lock(shared.mutex);
    if (!shared.pool)
        shared.pool = std::make_unique<Pool>();
    return *shared.pool;
}

namespace platform {

void ReleaseBackgroundWorkerPool() {
    SharedPool& shared = GetSharedPool();
    std::unique_lock lock(shared.mutex);
    if (!shared.pool)
        return;
    // The last jobs may still ask for the pool, so they are waited for without the lock.
    Pool& pool = *shared.pool;
    lock.unlock();
    pool.WaitUntilIdle();
    lock.lock();
    shared.pool.reset();
}

}  // namespace platform

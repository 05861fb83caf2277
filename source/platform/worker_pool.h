#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/thread.h"

namespace ZelX::Threading {

/// Runs jobs in the order they were posted; with one worker, one at a time. Any thread may post, a job too.
class ZelBackgroundWorkerThreadPool {
public:
    /// What a poster polls. It keeps its body, and so whatever that captured, for as long as it lives.
    class Job {
    public:
        explicit Job(std::function<void()> body) : m_body(std::move(body)) {}

        /// Once this is true, everything that the body wrote may be read.
        bool IsDone() const { return m_done.IsSet(); }
        void Wait() { m_done.Wait(); }

    private:
        friend ZelBackgroundWorkerThreadPool;
        void Run();

        std::function<void()> m_body;
        zel::Event m_done;
    };

    /// Has at least one worker. If none can be started, that is logged and each job runs inside `Post`.
    explicit ZelBackgroundWorkerThreadPool(int workerCount = 1);
    /// Runs every job that was posted first.
    ~ZelBackgroundWorkerThreadPool();

    std::shared_ptr<Job> Post(std::function<void()> body);

    /// The jobs that are queued or running.
    std::size_t GetPendingCount() const;
    void WaitUntilIdle();

private:
    void WorkerMain();
    std::shared_ptr<Job> TakeJob();

    mutable zel::Mutex m_mutex;
    zel::Condition m_changed;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::size_t m_pending = 0;
    bool m_closing = false;
    std::vector<ZelThread> m_workers;
};

}  // namespace ZelX::Threading

namespace platform {

using BackgroundJob = std::shared_ptr<ZelX::Threading::ZelBackgroundWorkerThreadPool::Job>;

}  // namespace platform

/// The pool that the resource loaders share, started on first use.
ZelX::Threading::ZelBackgroundWorkerThreadPool& GetBackgroundWorkerPool();

namespace platform {

/// Finishes the shared pool's jobs and ends its worker: at shutdown, and at the end of a test that used it.
void ReleaseBackgroundWorkerPool();

}  // namespace platform

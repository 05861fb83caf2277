#pragma once

#include <functional>
#include <memory>

#include "platform/worker_pool.h"

namespace Game {

/// One piece of loading, which leaves its start and its end in the shutter log. It starts as it is made, and is never
/// destroyed while it runs. A body that throws has failed.
class LoadingJob {
public:
    /// `name` must be a literal.
    LoadingJob(const char* name, std::function<bool()> body, bool asynchronous);
    ~LoadingJob() { Wait(); }
    LoadingJob(const LoadingJob&) = delete;
    LoadingJob& operator=(const LoadingJob&) = delete;

    void Wait() const;
    bool IsFinished() const { return !m_posted || m_posted->IsDone(); }
    bool GetResult() const { return IsFinished() && m_result; }

private:
    bool m_result = false;
    platform::BackgroundJob m_posted;
};

}  // namespace Game

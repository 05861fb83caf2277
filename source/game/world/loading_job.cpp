/*
 * Runs a loading body on the shared worker pool or at once in the constructor, and keeps whether
 * it succeeded.
 */
#include "game/world/loading_job.h"

#include <exception>

#include "host/zel/log.h"
#include "platform/diagnostics/shutter_log.h"

namespace Game {

LoadingJob::LoadingJob(const char* name, std::function<bool()> body, bool asynchronous) {
    auto run = [this, name, body = std::move(body), thread = asynchronous ? "Worker" : "Main"] {
        ShutterLog::Printf("<%s LoadStart (%s)>", name, thread);
        try {
            // A throw skips this assignment, so the result stays false.
            m_result = body();
        } catch (const std::exception& error) {
            zel_log_warning(name, "Loading failed: %s", error.what());
        }
        ShutterLog::Printf("<%s Finish (%s)>", name, thread);
    };
    if (asynchronous)
        m_posted = GetBackgroundWorkerPool().Post(std::move(run));
    else
        run();
}

void LoadingJob::Wait() const {
    // A synchronous job posted nothing and ended in the constructor.
    if (m_posted)
        m_posted->Wait();
}

}  // namespace Game

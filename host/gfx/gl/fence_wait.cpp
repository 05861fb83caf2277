#include "host/gfx/gl/fence_wait.h"

#include <thread>

#include "host/gfx/gl/driver_turn.h"

namespace gfx::gl {
namespace {

/// Between the looks at whether the driver has done what it was sent.
constexpr auto kLookPeriod = std::chrono::microseconds(200);

}  // namespace

bool AwaitFence(GLsync fence, std::chrono::nanoseconds limit, FenceAfterWait after) {
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        {
            const DriverTurn driver;
            const bool done = glClientWaitSync(fence, 0, 0) != GL_TIMEOUT_EXPIRED;
            if (done || std::chrono::steady_clock::now() - start >= limit) {
                if (after == FenceAfterWait::Deleted)
                    glDeleteSync(fence);
                return done;
            }
        }
        std::this_thread::sleep_for(kLookPeriod);
    }
}

}  // namespace gfx::gl

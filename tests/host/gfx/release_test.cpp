#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstddef>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/fence_wait.h"
#include "host/gfx/gl/object.h"
#include "tests/support/drawing.h"

namespace gfx::gl {
namespace {

using Releases = test::DrawingTest;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kBudget = 8 * kMiB;

/// A texture object that the driver knows, which a deletion makes unknown again.
unsigned MakeTexture() {
    const DriverTurn driver;
    unsigned name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

TEST_F(Releases, MoreThanABudgetIsDeletedOverSeveralRoundsOldestFirst) {
    const std::array<std::size_t, 5> sizes = {5 * kMiB, 2 * kMiB, 3 * kMiB, 20 * kMiB, 1 * kMiB};
    // Each round deletes the oldest, then each next one that still fits: even one above the budget goes in the end.
    const std::array<std::size_t, 5> roundOfEach = {0, 0, 1, 2, 3};
    std::array<unsigned, 5> names{};
    ReleaseQueue queue;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        names[i] = MakeTexture();
        queue.Add(ObjectKind::Texture, names[i], sizes[i]);
    }
    for (std::size_t round = 0; round < 4; ++round) {
        queue.DeleteOldest(kBudget);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(glIsTexture(names[i]) == GL_FALSE, roundOfEach[i] <= round)
                << "round " << round << ", object " << i;
    }
}

TEST_F(Releases, DeletingAllLeavesNothingAndAnEmptyQueueDeletesNothing) {
    ReleaseQueue queue;
    queue.DeleteOldest(kBudget);
    const unsigned kept = MakeTexture();
    const std::array<unsigned, 2> released = {MakeTexture(), MakeTexture()};
    for (const unsigned name : released)
        queue.Add(ObjectKind::Texture, name, 3 * kBudget);
    queue.DeleteAll();
    queue.DeleteOldest(kBudget);
    for (const unsigned name : released)
        EXPECT_EQ(glIsTexture(name), GL_FALSE);
    EXPECT_EQ(glIsTexture(kept), GL_TRUE);
    const DriverTurn driver;
    glDeleteTextures(1, &kept);
}

// A fence that is waited for is deleted, once the commands sent before it are done or once its wait runs out, so that
// the window swapper's fence of every frame leaves nothing behind.
TEST_F(Releases, AFenceWaitedForIsDeletedWhenItIsReachedOrItsWaitRunsOut) {
    for (const std::chrono::nanoseconds limit : {std::chrono::nanoseconds::max(), std::chrono::nanoseconds(0)}) {
        GLsync fence = nullptr;
        {
            const DriverTurn driver;
            glClear(GL_COLOR_BUFFER_BIT);
            fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            glFlush();
        }
        AwaitFence(fence, limit);
        const DriverTurn driver;
        EXPECT_EQ(glIsSync(fence), GL_FALSE) << limit.count();
    }
}

}  // namespace
}  // namespace gfx::gl

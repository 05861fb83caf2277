#include <epoxy/gl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>

#include "host/gfx/gl/backend.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/fence_wait.h"
#include "host/gfx/gl/kept_fences.h"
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

bool IsTexture(unsigned name) {
    const DriverTurn driver;
    return glIsTexture(name) == GL_TRUE;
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
        const bool done = AwaitFence(fence, limit);
        EXPECT_TRUE(done || limit == std::chrono::nanoseconds(0));
        const DriverTurn driver;
        EXPECT_EQ(glIsSync(fence), GL_FALSE) << limit.count();
    }
}

// The deletions of a frame wait for no other thread in the driver: while one is in it they are left for a later
// frame, and an empty queue takes no turn at all.
TEST_F(Releases, DeletionsWithoutWaitingAreLeftWhileAnotherThreadIsInTheDriverAndAnEmptyQueueTakesNoTurn) {
    ReleaseQueue queue;
    const unsigned name = MakeTexture();
    std::atomic<bool> inside = false;
    std::atomic<bool> leave = false;
    {
        std::jthread other([&] {
            const DriverTurn driver;
            inside = true;
            while (!leave)
                std::this_thread::yield();
        });
        while (!inside)
            std::this_thread::yield();
        queue.DeleteOldest(kBudget);
        EXPECT_TRUE(queue.DeleteOldestWithoutWaiting(kBudget)) << "an empty queue";
        queue.Add(ObjectKind::Texture, name, kMiB);
        EXPECT_FALSE(queue.DeleteOldestWithoutWaiting(kBudget));
        leave = true;
    }
    EXPECT_TRUE(IsTexture(name));
    EXPECT_TRUE(queue.DeleteOldestWithoutWaiting(kBudget));
    EXPECT_FALSE(IsTexture(name));
}

bool IsSync(GLsync sync) {
    const DriverTurn driver;
    return glIsSync(sync) == GL_TRUE;
}

// A kept fence outlives every look at a later point until that point is known done, and then goes with the others
// before it, so that a context drawing for hours holds a few at a time, and none once released.
TEST_F(Releases, KeptFencesGoOnceALaterPointIsDoneAllButTheNewestAndAllAtTheEnd) {
    KeptFences kept;
    std::array<GLsync, 3> syncs{};
    std::array<std::uint64_t, 3> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        {
            const DriverTurn driver;
            glClear(GL_COLOR_BUFFER_BIT);
        }
        points[i] = kept.Keep();
        syncs[i] = kept.Newest();
    }
    const auto held = [&] {
        std::array<bool, 3> isSync{};
        for (std::size_t i = 0; i < syncs.size(); ++i)
            isSync[i] = IsSync(syncs[i]);
        return isSync;
    };
    using Held = std::array<bool, 3>;
    EXPECT_EQ(held(), (Held{true, true, true}));
    // The second point done: the first goes, and the second stays, as the look at the point may share its fence.
    kept.Passed(points[1]);
    EXPECT_EQ(held(), (Held{false, true, true}));
    kept.Passed(points[0]);
    EXPECT_EQ(held(), (Held{false, true, true}));
    kept.PassedAll();
    EXPECT_EQ(held(), (Held{false, false, true}));
    EXPECT_EQ(kept.Count(), 1u);
    kept.Release();
    EXPECT_EQ(held(), (Held{false, false, false}));
    EXPECT_EQ(kept.Count(), 0u);
    EXPECT_EQ(kept.Newest(), nullptr);
}

// An owner that learns of no point done, as one whose swap waits for the drawing itself, still holds a bounded number.
TEST_F(Releases, KeptFencesNeverDoneAreLetGoOfByAWaitOnceTooMany) {
    KeptFences kept;
    kept.Keep();
    const GLsync first = kept.Newest();
    for (std::size_t i = 1; i < KeptFences::kMostKept; ++i)
        kept.Keep();
    EXPECT_TRUE(IsSync(first));
    EXPECT_EQ(kept.Count(), KeptFences::kMostKept);
    kept.Keep();
    EXPECT_FALSE(IsSync(first));
    EXPECT_EQ(kept.Count(), 2u);
    kept.Release();
}

// Only a draw, a clear or a copy opens a scene of the driver's. An end of the scene with nothing of those sent since
// the newest fence finds none open, none that could have ended since, and keeps no other fence: it gives the newest's
// point, which follows everything sent. Each end after one of them keeps its own, and so does the wait at a frame's
// end.
TEST_F(Releases, AnEndOfTheSceneKeepsAFenceOnlyWhereADrawAClearOrACopyWasSentSinceTheNewest) {
    Backend backend(/*isSoftware=*/true);
    VertexStream& stream = backend.stream;
    const auto kept = [&] { return stream.Kept().Count(); };
    const TexturePtr other = Texture::CreateRenderTarget(kSize, kSize);
    const std::array<PositionVertex, 3> triangle{};
    const Geometry draw{Primitive::TriangleList, PositionVertex::kLayout, std::as_bytes(std::span(triangle))};

    backend.framebuffers.Attach(m_target);
    EXPECT_EQ(stream.EndScene(), 0u);
    backend.framebuffers.Clear(kWhole, {.color = kBlack});
    const std::uint64_t cleared = stream.EndScene();
    EXPECT_EQ(kept(), 1u);
    EXPECT_EQ(stream.EndScene(), cleared);
    backend.framebuffers.Attach(other);
    EXPECT_EQ(kept(), 1u) << "the change of target after the end";
    stream.Append(draw);
    stream.EndPass();
    stream.EndPass();
    EXPECT_EQ(kept(), 2u) << "the draw's pass, once";
    backend.framebuffers.Copy(other, kWhole, m_target, kWhole, Filter::None);
    EXPECT_EQ(kept(), 3u) << "the copy's scene, and none for the change of target and the read before it";
    stream.Append(draw);
    backend.framebuffers.Attach(other);
    EXPECT_EQ(kept(), 4u) << "the draw's scene, ended by the change of target";
    stream.Append(draw);
    stream.Finish();
    EXPECT_EQ(kept(), 1u) << "the wait's scene kept, and all before it let go of";
    EXPECT_NE(stream.EndScene(), cleared);
    // A copy into a picture without alpha then clears its alpha to one, which opens a scene of its own.
    const TexturePtr opaque = Texture::CreateRenderTarget(kSize, kSize, Format::X8R8G8B8);
    backend.framebuffers.Copy(other, kWhole, opaque, kWhole, Filter::None);
    EXPECT_EQ(kept(), 2u) << "the copy's scene";
    stream.EndScene();
    EXPECT_EQ(kept(), 3u) << "the scene of the clear that gives the copy's alpha";
}

// A frame handed over without a wait leaves what it drew in the driver's hands: a target drawn in it may still be
// drawn into until the wait for that frame, and one drawn after the hand-over still may then. A wait for everything
// leaves none.
TEST_F(Releases, ATargetDrawnBeforeAHandOverMayStillBeDrawnIntoUntilItsWaitAndOneDrawnAfterItUntilTheNext) {
    Backend backend(/*isSoftware=*/true);
    VertexStream& stream = backend.stream;
    const TexturePtr first = Texture::CreateRenderTarget(kSize, kSize);
    const TexturePtr second = Texture::CreateRenderTarget(kSize, kSize);
    const std::array<PositionVertex, 3> triangle{};
    const Geometry draw{Primitive::TriangleList, PositionVertex::kLayout, std::as_bytes(std::span(triangle))};
    const auto mayStillDraw = [&](const TexturePtr& target) {
        return stream.MayStillDraw(target->GetStorage().drawnInRound);
    };
    backend.framebuffers.Attach(first);
    stream.Append(draw);
    const VertexStream::Handed handed = stream.HandOver();
    backend.framebuffers.Attach(second);
    stream.Append(draw);
    EXPECT_TRUE(mayStillDraw(first));
    EXPECT_TRUE(mayStillDraw(second));
    stream.AwaitHanded(handed);
    EXPECT_FALSE(mayStillDraw(first));
    EXPECT_TRUE(mayStillDraw(second));
    stream.Finish();
    EXPECT_FALSE(mayStillDraw(second));
    EXPECT_EQ(stream.Kept().Count(), 1u) << "the fences of the frame waited for let go of";
}

}  // namespace
}  // namespace gfx::gl

#include "tools/drive/lockstep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "host/launcher/boot.h"
#include "tests/support/sandbox.h"

using drive::Lockstep;

namespace {

constexpr std::uint32_t kFrames = 200;

}  // namespace

// The one that would run alone stays a few frames ahead, and goes on by itself once the other has ended. A third
// finds no place.
TEST(Lockstep, OneRunsOnlyAFewFramesAheadOfTheOther) {
    const test::TemporaryFolder folder;
    const auto file = folder.Path() / "pair";
    std::optional<Lockstep> slow(std::in_place, file);
    Lockstep fast(file);
    EXPECT_THROW(Lockstep{file}, launcher::BootError);

    std::atomic<std::uint32_t> fastFrames = 0;
    std::jthread runner([&] {
        for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
            fast.BeforeFrame();
            ++fastFrames;
        }
    });
    for (std::uint32_t slowFrames = 0; slowFrames < kFrames / 2; ++slowFrames) {
        ASSERT_LE(fastFrames, slowFrames + Lockstep::kMostFramesAhead);
        slow->BeforeFrame();
    }
    slow.reset();
    runner.join();
    EXPECT_EQ(fastFrames, kFrames);
}

// A cabinet whose process has died holds nobody up, even if it never ended its place.
TEST(Lockstep, ADeadCabinetHoldsNobodyUp) {
    const test::TemporaryFolder folder;
    const auto file = folder.Path() / "pair";
    const pid_t child = fork();
    if (child == 0) {
        const Lockstep place(file);
        _exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    Lockstep own(file);
    for (std::uint32_t frame = 0; frame < kFrames; ++frame)
        own.BeforeFrame();
}

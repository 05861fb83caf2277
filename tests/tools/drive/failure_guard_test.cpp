#include "tools/drive/failure_guard.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

/// Runs the game under a guard on line 7, in the child of a death test, which leaves no core.
void RunGuarded(void (*game)(drive::FailureGuard&)) {
    const rlimit noCore = {};
    setrlimit(RLIMIT_CORE, &noCore);
    drive::FailureGuard guard("a.scenario", 1s);
    guard.Enter(drive::ScenarioLine{7, "wait 10"});
    game(guard);
}

/// Makes frames for longer than the guard's limit, then ends as a finished run does.
void MakeFramesPastTheLimit(drive::FailureGuard& guard) {
    constexpr auto kFrame = 50ms;
    constexpr int kFrames = 25;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::this_thread::sleep_for(kFrame);
        guard.NoteProgress();
    }
    _exit(0);
}

#ifndef __SANITIZE_ADDRESS__
/// Under AddressSanitizer, the sanitizer reports a bad access itself.
void WriteThroughNull() {
    int* volatile target = nullptr;
    *target = 1;
}
#endif

}  // namespace

/// A hang exits with 1, and a game that goes on making frames past the limit is left alone; a crash prints the stack
/// and the line, then ends by its own signal, which writes a core where the limit allows.
TEST(FailureGuardDeathTest, AHangExitsAndACrashEndsByItsSignalWithTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGuarded([](drive::FailureGuard&) { std::this_thread::sleep_for(1min); }), testing::ExitedWithCode(1),
                "a.scenario:7: wait 10: the game hangs");
    EXPECT_EXIT(RunGuarded(MakeFramesPastTheLimit), testing::ExitedWithCode(0), "");
    // backtrace_symbols_fd writes a frame as "module(symbol+offset)[address]".
    const char* const crashed = "\\[0x[0-9a-f]+\\]\na.scenario:7: wait 10: the game crashed";
    EXPECT_EXIT(RunGuarded([](drive::FailureGuard&) { std::abort(); }), testing::KilledBySignal(SIGABRT), crashed);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_EXIT(RunGuarded([](drive::FailureGuard&) { WriteThroughNull(); }), testing::KilledBySignal(SIGSEGV),
                crashed);
#endif
}

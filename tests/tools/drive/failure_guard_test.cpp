#include "tools/drive/failure_guard.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(FailureGuardDeathTest, AHangOrACrashExitsWithTheLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [](void (*game)()) {
        drive::FailureGuard guard("a.scenario", 1s);
        guard.Enter(drive::ScenarioLine{7, "wait 10"});
        game();
    };
    EXPECT_EXIT(run([] { std::this_thread::sleep_for(1min); }), testing::ExitedWithCode(1),
                "a.scenario:7: wait 10: the game hangs");
    EXPECT_EXIT(run(std::abort), testing::ExitedWithCode(1), "a.scenario:7: wait 10: the game crashed");
}

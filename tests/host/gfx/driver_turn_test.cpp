#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/turn_watch.h"
#include "tests/support/sandbox.h"

namespace gfx::gl {
namespace {

/// Yields until `done` holds. Every wait here ends on something that the thread waited for does, whether the turns
/// hold or not, so that no test depends on how long anything takes.
template <class Done>
void YieldUntil(Done done) {
    while (!done())
        std::this_thread::yield();
}

TEST(DriverTurns, NeverLetTwoThreadsIntoTheDriverAtOnceWhetherTheyGiveWayOrNest) {
    constexpr int kThreads = 4;
    constexpr int kTurnsEach = 3000;
    std::atomic<int> inside = 0;
    std::atomic<int> together = 0;
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, givesWay = thread % 2 == 1] {
                if (givesWay)
                    DriverTurn::GiveWayOnThisThread();
                for (int turn = 0; turn < kTurnsEach; ++turn) {
                    const DriverTurn outer;
                    together += inside.fetch_add(1) != 0;
                    if (turn % 2 == 0) {
                        const DriverTurn nested;
                        together += inside.load() != 1;
                    }
                    inside.fetch_sub(1);
                }
            });
        }
    }
    EXPECT_EQ(together.load(), 0);
    EXPECT_EQ(DriverTurn::Waiting(), 0) << "no thread is left counted as waiting";
}

TEST(DriverTurns, ATriedTurnIsTakenOnlyWhileNoOtherThreadIsInTheDriverAndAlwaysInsideOne) {
    std::atomic<bool> inside = false;
    std::atomic<bool> leave = false;
    {
        std::jthread other([&] {
            const DriverTurn driver;
            inside = true;
            YieldUntil([&] { return leave.load(); });
        });
        YieldUntil([&] { return inside.load(); });
        const DriverTurn tried(std::try_to_lock);
        EXPECT_FALSE(tried.Holds());
        EXPECT_FALSE(DriverTurn::IsHeld());
        leave = true;
    }
    {
        const DriverTurn tried(std::try_to_lock);
        EXPECT_TRUE(tried.Holds());
        const DriverTurn nested(std::try_to_lock);
        EXPECT_TRUE(nested.Holds());
    }
    EXPECT_FALSE(DriverTurn::IsHeld()) << "both tried turns ended";
}

TEST(DriverTurns, ANestedTurnsEndLeavesTheThreadInTheDriver) {
    std::atomic<bool> entered = false;
    std::jthread other;
    {
        const DriverTurn outer;
        { const DriverTurn nested; }
        other = std::jthread([&] {
            const DriverTurn turn;
            entered = true;
        });
        YieldUntil([&] { return entered.load() || DriverTurn::Waiting() == 1; });
        EXPECT_FALSE(entered.load()) << "the other thread came in while the outer turn lasted";
    }
    other.join();
    EXPECT_TRUE(entered.load());
}

// A thread that gives way takes a nested turn at once even while another waits, since it holds the driver already.
TEST(DriverTurns, AThreadThatGivesWayTakesANestedTurnWhileAnotherWaits) {
    std::atomic<bool> holding = false;
    std::atomic<bool> nestedTaken = false;
    std::jthread givingWay([&] {
        DriverTurn::GiveWayOnThisThread();
        const DriverTurn outer;
        holding = true;
        YieldUntil([] { return DriverTurn::Waiting() == 1; });
        const DriverTurn nested;
        nestedTaken = true;
    });
    YieldUntil([&] { return holding.load(); });
    const DriverTurn turn;
    EXPECT_TRUE(nestedTaken.load());
}

// A thread that gives way and comes while another waits lets that one in first; the other order is held where the
// loader's thread waits for its turn (preload_test.cpp).
TEST(DriverTurns, AThreadThatGivesWayComingWhileAnotherWaitsTakesItsTurnAfterIt) {
    std::vector<char> turns;
    std::jthread first;
    std::jthread givingWay;
    {
        const DriverTurn inTheDriver;
        first = std::jthread([&] {
            const DriverTurn turn;
            turns.push_back('D');
        });
        YieldUntil([] { return DriverTurn::Waiting() == 1; });
        givingWay = std::jthread([&] {
            DriverTurn::GiveWayOnThisThread();
            const DriverTurn turn;
            turns.push_back('L');
        });
        YieldUntil([] { return DriverTurn::Waiting() == 2; });
    }
    first.join();
    givingWay.join();
    EXPECT_EQ(turns, (std::vector<char>{'D', 'L'}));
    EXPECT_EQ(DriverTurn::Waiting(), 0);
}

// The watch stands in front of every entry point of the driver that the graphics device's code calls, so that a new
// call of any of them outside a turn is seen.
TEST(DriverTurns, AreWatchedAtEveryEntryPointThatTheDeviceCalls) {
    WatchDriverTurns();
    const std::regex call(R"(\b(gl[A-Z]\w*)\()");
    std::set<std::string> called;
    for (const auto& file : std::filesystem::recursive_directory_iterator(test::CheckoutFolder() / "host/gfx")) {
        if (file.path().extension() != ".cpp" && file.path().extension() != ".h")
            continue;
        std::stringstream text;
        text << std::ifstream(file.path()).rdbuf();
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), call); match != std::sregex_iterator();
             ++match)
            called.insert((*match)[1]);
    }
    EXPECT_GT(called.size(), 50u);
    for (const std::string& name : called)
        EXPECT_TRUE(IsWatched(name)) << name;
}

}  // namespace
}  // namespace gfx::gl

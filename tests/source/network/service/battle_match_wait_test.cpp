#include "network/service/battle_match_wait.h"

#include <gtest/gtest.h>

namespace {

TEST(BattleMatchWait, ANearLevelSharesTheLowBitsAndLiesWithinTheTolerance) {
    const network::LoungeReply reply{.interval = 10, .musicIds = {0x23, 0x51}};
    EXPECT_TRUE(network::IsLevelNear(reply, 0x23, 0));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x33, 0));
    EXPECT_TRUE(network::IsLevelNear(reply, 0x33, 1));
    EXPECT_TRUE(network::IsLevelNear(reply, 0x31, 2));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x11, 2));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x24, 5)) << "the low bits differ";
    EXPECT_FALSE(network::IsLevelNear({}, 0x23, 9));
}

TEST(BattleMatchWait, KnowsNobodyUntilAnAnswerAndAsksNothingWhileInactive) {
    float now = 0;
    network::BattleMatchWaitChecker checker({{21, {}}, {31, {}}}, [&now] { return now; });
    for (int frame = 0; frame < 10; ++frame, now += 1)
        checker.Update();
    EXPECT_FALSE(checker.IsWaiting(21));
    EXPECT_FALSE(checker.IsWaitingForMode(8));
    EXPECT_FALSE(checker.IsWaitingForMode(9));
    EXPECT_FALSE(checker.IsWaitingForMode(5));
}

}  // namespace

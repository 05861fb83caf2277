/*
 * Checks the texts for one hop of the network check: its replies as a rounded-down percentage, and
 * its link as an arrow.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/network_check_test_menu_scene.h"

using namespace test_menu;

namespace {

TEST(NetworkCheckTexts, ReachabilityAndTheLinkOfAHop) {
    using Hop = KeepAliveTestResult::Hop;
    EXPECT_EQ(FormatReachability(Hop{}), "0/0(0 Percent)");
    EXPECT_EQ(FormatReachability(Hop{true, 3, 2, 2}), "2/3(66 Percent)");
    // The last number places the arrow head from 1 to 3; other values draw none.
    EXPECT_EQ(FormatLink(Hop{true, 3, 3, 1}), ">--");
    EXPECT_EQ(FormatLink(Hop{true, 3, 3, 3}), "-->");
    EXPECT_EQ(FormatLink(Hop{false, 3, 0, 2}), "---");
    EXPECT_EQ(FormatLink(Hop{true, 3, 3, 0}), "---");
    EXPECT_EQ(FormatLink(Hop{true, 3, 3, 4}), "---");
}

}  // namespace

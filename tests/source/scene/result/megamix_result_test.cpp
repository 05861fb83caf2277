#include <gtest/gtest.h>

#include "scene/result/megamix/megamix_result_panel.h"

namespace {

TEST(MegamixResult, ATurnsTugOfWarLeansByTheScoreDifference) {
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(9990000, 9984000, 20), 12u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(9984000, 9984000, 20), 10u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(0, 60000, 20), 0u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(10000000, 0, 20), 20u);
    EXPECT_EQ(CResultAllComponentMegamix::GetGaugeFrame(10000000, 0, 0), 0u);
}

}  // namespace

#include <gtest/gtest.h>

#include "host/cabinet/cabinet.h"
#include "io/coins.h"
#include "tests/support/io_rig.h"

namespace {

// The blocker of the cabinet's coin slot shuts and opens as the game asks, and only an open one takes a coin.
TEST(CoinSlot, ShutsAndOpensAsTheGameAsksAndCountsWhatItTakes) {
    IoRig rig;
    for (const bool open : {false, true}) {
        IOUtility::SetCoinBlocker(open);
        rig.RunFrames();
        EXPECT_EQ(cabinet::GetOutputs().coinBlockerOpen, open);
        EXPECT_EQ(cabinet::InsertCoin(), open);
        rig.RunFrames();
    }
    EXPECT_EQ(IOUtility::GetCoinCount(), 1u);
}

}  // namespace

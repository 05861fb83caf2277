/*
 * Checks how single ROM check results combine into one overall result and when there is something
 * to store. Set returns the result to store, with Pending meaning nothing, while GetOverallResult
 * gives the state so far.
 */
#include "scene/test_menu/rom_check_results.h"

#include <gtest/gtest.h>

using namespace test_menu;

namespace {

using Check = RomCheckResults::Check;
using Result = RomCheckResults::Result;

// Ok needs both checks, so the first Ok returns Pending and the second returns Ok. One Bad decides
// at once, whatever the other check would say.
TEST(RomCheckResults, AnOkIsStoredOnlyOnceEveryCheckIsOkAndABadAtOnce) {
    RomCheckResults results;
    EXPECT_EQ(results.GetOverallResult(), Result::Pending);
    EXPECT_EQ(results.Set(Check::FileModule, Result::Ok), Result::Pending);
    EXPECT_EQ(results.GetOverallResult(), Result::Pending);
    EXPECT_EQ(results.Set(Check::DataVolume, Result::Ok), Result::Ok);
    EXPECT_EQ(results.GetOverallResult(), Result::Ok);
    // A check keeps the result that it ended with.
    EXPECT_EQ(results.Set(Check::DataVolume, Result::Bad), Result::Pending);
    EXPECT_EQ(results.GetOverallResult(), Result::Ok);

    RomCheckResults bad;
    EXPECT_EQ(bad.Set(Check::FileModule, Result::Bad), Result::Bad);
    EXPECT_EQ(bad.GetOverallResult(), Result::Bad);
}

// Set returns Pending for an abort although the overall result becomes Aborted. A dropped check no
// longer counts, and a result that arrives for it later changes nothing.
TEST(RomCheckResults, AnAbortStoresNothingAndAnAbsentModuleLeavesTheDecisionToTheData) {
    RomCheckResults aborted;
    EXPECT_EQ(aborted.Set(Check::FileModule, Result::Aborted), Result::Pending);
    EXPECT_EQ(aborted.GetOverallResult(), Result::Aborted);

    RomCheckResults dataOnly;
    dataOnly.Drop(Check::FileModule);
    EXPECT_EQ(dataOnly.GetOverallResult(), Result::Pending);
    EXPECT_EQ(dataOnly.Set(Check::DataVolume, Result::Ok), Result::Ok);
    EXPECT_EQ(dataOnly.Set(Check::FileModule, Result::Bad), Result::Pending);
    EXPECT_EQ(dataOnly.GetOverallResult(), Result::Ok);
}

}  // namespace

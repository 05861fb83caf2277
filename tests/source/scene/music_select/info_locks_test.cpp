#include "scene/music_select/model/info_locks.h"

#include <gtest/gtest.h>

#include "gamedata/music/chart_record.h"

namespace MusicSelect {
namespace {

using namespace LockFlag;

TEST(InfoLocks, FollowTheFlagsTheFolderAndTheBlocks) {
    using Panel = InfoUnlockPanel;
    constexpr int kPrice = 300;
    const struct {
        std::uint32_t flags;
        bool specialFolder;
        bool generated;
        int blocks;
        InfoLocks expected;
    } cases[] = {
        {0, false, false, 0, {.chartFree = true, .safeAllowed = true}},
        {kForSale, false, false, kPrice, {.canInput = true, .panel = Panel::Input}},
        {kForSale, false, false, kPrice - 1, {.panel = Panel::Input}},
        // A condition still to meet hides the price: the chart cannot be bought yet.
        {kForSale | kConditionPending, false, false, kPrice, {.panel = Panel::Condition}},
        {kOpensAtStage1, false, false, 0, {.limited = true, .panel = Panel::Limit}},
        {kOpensAtStage2, false, false, 0, {.limited = true, .panel = Panel::Limit, .finalTrack = true}},
        // A special folder shows the chart open, but it stays what it is: not free, and no safe mark.
        {kForSale | kOpensAtStage1, true, false, kPrice, {}},
        // A generated track is free and never limited, whatever its flags.
        {kOpensAtStage2, false, true, 0, {.chartFree = true}},
        {kLocked, false, false, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideInfoLocks(c.flags, c.specialFolder, c.generated, kPrice, c.blocks), c.expected)
            << std::hex << c.flags << " special " << c.specialFolder << " generated " << c.generated << std::dec
            << " blocks " << c.blocks;
    }
}

}  // namespace
}  // namespace MusicSelect

#include "host/gfx/texel_patches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace gfx {
namespace {

/// A patch as the rule keeps it: its level, its rectangle and the number of the write that made it.
using Kept = std::tuple<int, Rect, std::uint8_t>;

std::vector<Kept> KeptOf(const TexelPatches& patches) {
    std::vector<Kept> kept;
    for (const auto& patch : patches)
        kept.emplace_back(patch.level, patch.rect, patch.bytes.front());
    return kept;
}

// The rule, written as plainly as it reads: a write drops every earlier patch of its level that it covers, and comes
// last. Writes into an atlas of shelves, glyph-sized and larger, some of them into the places of earlier ones, follow
// it at every step, with the whole levels taken out as a new texture's are.
TEST(TexelPatches, AWriteDropsTheWaitingPatchesOfItsLevelThatItCoversAndComesLast) {
    constexpr int kSize = 64;
    std::mt19937 random(7);
    const auto below = [&](int count) { return std::uniform_int_distribution(0, count - 1)(random); };
    TexelPatches patches;
    std::vector<Kept> expected;
    std::vector<Rect> written;
    for (int write = 0; write < 3000; ++write) {
        const int level = below(4) == 0 ? 1 : 0;
        Rect rect;
        switch (below(4)) {
            case 0:  // Somewhere, of any size.
                rect.left = below(kSize);
                rect.top = below(kSize);
                rect = {rect.left, rect.top, rect.left + 1 + below(kSize - rect.left),
                        rect.top + 1 + below(kSize - rect.top)};
                break;
            case 1:  // Where an earlier one was.
                rect = written.empty() ? Rect{0, 0, 1, 1} : written[below(static_cast<int>(written.size()))];
                break;
            case 2:  // The whole level.
                rect = {0, 0, kSize >> level, kSize >> level};
                break;
            default:  // A glyph on one of eight shelves.
                rect.left = below(kSize - 8);
                rect.top = below(8) * 8;
                rect = {rect.left, rect.top, rect.left + 1 + below(8), rect.top + 1 + below(8)};
        }
        if (level == 1)
            rect = {rect.left / 2, rect.top / 2, std::max(rect.left / 2 + 1, rect.right / 2),
                    std::max(rect.top / 2 + 1, rect.bottom / 2)};
        written.push_back(rect);
        const auto tag = static_cast<std::uint8_t>(write);
        std::erase_if(expected,
                      [&](const Kept& old) { return std::get<0>(old) == level && rect.Contains(std::get<1>(old)); });
        expected.emplace_back(level, rect, tag);
        const TexelPatches::Patch* added = &patches.Add(level, rect, {tag});
        EXPECT_EQ(added, &patches.back());
        ASSERT_EQ(KeptOf(patches), expected) << "write " << write;

        if (write % 500 == 499) {
            for (const int whole : {0, 1}) {
                const Rect bounds{0, 0, kSize >> whole, kSize >> whole};
                const auto first = std::ranges::find_if(expected, [&](const Kept& kept) {
                    return std::get<0>(kept) == whole && std::get<1>(kept) == bounds;
                });
                const auto taken = patches.TakeExactly(whole, bounds);
                ASSERT_EQ(taken.has_value(), first != expected.end());
                if (taken) {
                    EXPECT_EQ(*taken, std::vector<std::uint8_t>{std::get<2>(*first)});
                    expected.erase(first);
                }
                ASSERT_EQ(KeptOf(patches), expected);
            }
        }
        if (write % 1000 == 999) {
            std::vector<Kept> taken;
            for (const auto& patch : patches.TakeAll())
                taken.emplace_back(patch.level, patch.rect, patch.bytes.front());
            EXPECT_EQ(taken, expected);
            EXPECT_TRUE(patches.empty());
            expected.clear();
        }
    }
}

TEST(TexelPatches, OnlyARectangleOfTheSameLevelAndPlaceIsTakenExactly) {
    TexelPatches patches;
    patches.Add(0, {2, 2, 6, 6}, {1});
    patches.Add(1, {0, 0, 4, 4}, {2});
    patches.Add(0, {0, 0, 4, 4}, {3});
    EXPECT_FALSE(patches.TakeExactly(0, {2, 2, 6, 5}));
    EXPECT_FALSE(patches.TakeExactly(1, {2, 2, 6, 6}));
    EXPECT_EQ(patches.TakeExactly(0, {0, 0, 4, 4}), std::vector<std::uint8_t>{3});
    EXPECT_FALSE(patches.TakeExactly(0, {0, 0, 4, 4}));
    EXPECT_EQ(KeptOf(patches), (std::vector<Kept>{{0, {2, 2, 6, 6}, 1}, {1, {0, 0, 4, 4}, 2}}));
    // Taken out, it is no longer there for a later write to drop.
    patches.Add(0, {0, 0, 8, 8}, {4});
    EXPECT_EQ(KeptOf(patches), (std::vector<Kept>{{1, {0, 0, 4, 4}, 2}, {0, {0, 0, 8, 8}, 4}}));
}

}  // namespace
}  // namespace gfx

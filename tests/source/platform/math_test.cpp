/*
 * Checks interpolation curves, number helpers and the random generator against results worked out
 * by hand, and the generator also against std::mt19937. The expected draws are places in one
 * output sequence, so the order of calls in a random test matters: adding or swapping one shifts
 * the results after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>

#include "platform/math/interpolation.h"
#include "platform/math/numbers.h"
#include "platform/math/random.h"

using namespace Interpolations;

TEST(Interpolation, IsLinearBetweenItsPointsAndHeldOutside) {
    EXPECT_FALSE(MakeLinearInterpolation({{1.0f, 2.0f}}));
    // Two points at 1.5 make a jump, and at exactly 1.5 the later one counts, giving 10. Halfway
    // from 1.0 to 1.5 the result is 80 + 175 / 2 = 167.5. NaN takes the first point's value.
    const auto curve = MakeLinearInterpolation({{0.75f, 60}, {1.0f, 80}, {1.5f, 255}, {1.5f, 10}, {2.0f, 20}});
    const std::pair<float, float> cases[] = {{0.5f, 60}, {NAN, 60}, {1.25f, 167.5f}, {1.5f, 10}, {2.0f, 20}, {9, 20}};
    for (const auto& [x, y] : cases)
        EXPECT_EQ(curve->Evaluate(x), y) << x;
}

TEST(Interpolation, EasesAndTruncatesTowardsTheSegmentsStart) {
    EXPECT_FLOAT_EQ(MakeSineInterpolation({{0, 10}, {3, 20}})->Evaluate(1), 15.0f);
    EXPECT_FLOAT_EQ(MakeCosineInterpolation({{0, 10}, {3, 20}})->Evaluate(2), 15.0f);
    // The offset from the segment's start is truncated, not the sum: -1.9 becomes -1 and gives 99,
    // where truncating 98.1 would give 98. Likewise sin(45°) * -100 = -70.7 becomes -70.
    EXPECT_EQ((MakeLinearInterpolation<double, int>({{0, 100}, {1, 90}})->Evaluate(0.19)), 99);
    EXPECT_EQ((MakeSineInterpolation<double, int>({{0, 0}, {1, -100}})->Evaluate(0.5)), -70);
    EXPECT_EQ((MakeCosineInterpolation<double, int>({{0, 0}, {1, 100}})->Evaluate(0.5)), 29);
}

TEST(Numbers, ToleranceGrowsWithMagnitude) {
    // At one million, 0.0625 is the distance between neighbouring floats.
    EXPECT_TRUE(FloatNearlyEqual(1000000.0f, 1000000.0625f));
    EXPECT_FALSE(FloatNearlyEqual(0.0f, 0.000001f));
}

TEST(Numbers, WrapsACursorRoundFromEitherSideAndHoldsAnEmptyListAtZero) {
    const struct {
        std::int64_t value, count, expected;
    } cases[] = {{0, 5, 0},  {4, 5, 4}, {5, 5, 0},   {-1, 5, 4},          {-6, 5, 4},
                 {12, 5, 2}, {3, 0, 0}, {-3, -2, 0}, {-1441, 1440, 1439}, {std::int64_t{1} << 40, 7, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(WrapIndex(c.value, c.count), c.expected) << c.value << " in " << c.count;
        // 2^40 doesn't survive the cast to int, so that case is checked in 64 bits alone.
        if (c.value == static_cast<int>(c.value)) {
            EXPECT_EQ(WrapIndex(static_cast<int>(c.value), static_cast<int>(c.count)), c.expected) << c.value;
        }
    }
}

TEST(RandomEngine, DrawsFromThePublishedSequence) {
    // MT19937 with seed 5489 begins 3499211612, 581869302, 3890346734, 3586334585, 545404204.
    platform::RandomEngine random(5489);
    // Results are remainders: 3499211612 % 1000 = 612, then -5 + 581869302 % 10 = -3. For the
    // bound of 3000000000 the third and fourth outputs are too large, so the fifth is taken.
    EXPECT_EQ(random.Below(1000), 612u);
    EXPECT_EQ(random.Between(-5, 4), -3);
    EXPECT_EQ(random.Below(3'000'000'000), 545404204u) << "outputs beyond the last whole round are passed over";

    random.Seed(5489);
    // The top 24 bits fit a float exactly, so the quotient can't round up to 1.
    EXPECT_EQ(random.Unit(), (3499211612u >> 8) / 16777216.0f);
    // The full range has 2^32 values, a count that doesn't fit in 32 bits itself.
    EXPECT_EQ(random.Between(INT32_MIN, INT32_MAX), INT32_MIN + 581869302);
    EXPECT_EQ(RandomRange(5, 6), 5);
    EXPECT_TRUE(RandomChance(1.0f));
}

TEST(RandomEngine, DrawsTheStandardSequenceThroughRoundsAndNewSeeds) {
    // The state holds 624 words, so this passes several refills and ends inside a round.
    constexpr int kThreeRounds = 3 * 624 + 5;
    for (const std::uint32_t seed : {0u, 1u, 5489u, 0x9908b0dfu, 0xffffffffu}) {
        platform::Mt19937 ours(seed);
        std::mt19937 standard(seed);
        for (int draw = 0; draw < kThreeRounds; ++draw)
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << draw;
    }
    // Seeded again in the middle of a round, and again before any draw.
    platform::Mt19937 ours(3);
    std::mt19937 standard(3);
    for (int draw = 0; draw < 700; ++draw)
        ASSERT_EQ(ours(), standard());
    ours.Seed(11);
    ours.Seed(12);
    standard.seed(12);
    for (int draw = 0; draw < kThreeRounds; ++draw)
        ASSERT_EQ(ours(), standard()) << "draw " << draw;
}

TEST(RandomEngine, ShufflesIntoEveryOrderAlike) {
    platform::RandomEngine random(1);
    std::map<std::array<int, 3>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::array values = {1, 2, 3};
        random.Shuffle(values);
        ++counts[values];
    }
    // The loop below sees just the orders that occurred, so a missing one shows up here. The seed
    // is fixed, so the counts are the same on each run.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts)
        EXPECT_NEAR(count, 1000, 100);
}

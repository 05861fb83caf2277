/*
 * Checks that a supply amount is held between 0 and the smaller of its limit and 65535, so 70000
 * under a limit of 200000 becomes 65535 and a limit of -1 gives 0.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/virtual_coin_tax_supply_scenes.h"

namespace {

TEST(SupplyAmount, StaysWithinTheLimitAndSixteenBits) {
    const struct {
        int amount, limit, sent;
    } kCases[] = {
        {5, 100, 5}, {-3, 100, 0}, {150, 100, 100}, {10, -1, 0}, {70000, 200000, 65535}, {65535, 65535, 65535},
    };
    for (const auto& entry : kCases)
        EXPECT_EQ(test_menu::ClampSupplyAmount(entry.amount, entry.limit), entry.sent)
            << entry.amount << " " << entry.limit;
}

}  // namespace

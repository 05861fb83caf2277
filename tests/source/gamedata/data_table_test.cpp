/*
 * Checks that a DataCache runs its maker on first use, keeps changes, and starts over after
 * ForgetDataTables.
 */
#include <gtest/gtest.h>

#include <string>

#include "gamedata/data_table.h"

namespace gamedata {
namespace {

int g_makes = 0;

std::string MakeName() {
    ++g_makes;
    return "made";
}

TEST(DataCache, IsMadeOnceAndAgainAfterTheTablesAreForgotten) {
    DataCache<std::string> made(MakeName);
    DataCache<std::string> kept;
    // The counter is global, so it starts from zero here.
    g_makes = 0;
    EXPECT_EQ(*made, "made");
    *made += " and changed";
    *kept = "answer";
    EXPECT_EQ(*made, "made and changed");
    EXPECT_EQ(*kept, "answer");
    EXPECT_EQ(g_makes, 1);

    ForgetDataTables();
    EXPECT_EQ(*made, "made");
    // Without a maker, the value returns to an empty string.
    EXPECT_EQ(*kept, "");
    EXPECT_EQ(g_makes, 2);
}

}  // namespace
}  // namespace gamedata

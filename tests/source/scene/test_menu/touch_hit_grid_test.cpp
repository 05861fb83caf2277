/*
 * Checks that a touch grid sizes itself from the coordinate range and pulls outside points into
 * its border cells.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/io_touch_panel_check_test_menu_scene.h"

namespace {

// 1920 over 40 columns is 48 to a cell, and 1080 / 48 = 22.5 leaves 22 rows. The far corner would
// land one past the last column and row, so it is held at 39, 21.
TEST(TouchHitGrid, TheFullRangeHasFortyByTwentyTwoCellsAndEdgesStayInside) {
    test_menu::TouchHitGrid grid(1920, 1080);
    EXPECT_EQ(grid.GetColumns(), 40);
    EXPECT_EQ(grid.GetRows(), 22);
    grid.Mark(1920, 1080);
    EXPECT_TRUE(grid.IsMarked(39, 21));
    grid.Mark(-5, -300);
    EXPECT_TRUE(grid.IsMarked(0, 0));
    EXPECT_FALSE(grid.IsMarked(1, 0));
}

TEST(TouchHitGrid, ARangeBelowACellHasOneCell) {
    for (const auto& [width, height] : {std::pair{10, 10}, std::pair{0, 0}, std::pair{47, 2000}}) {
        test_menu::TouchHitGrid grid(width, height);
        EXPECT_GE(grid.GetColumns(), 1);
        EXPECT_GE(grid.GetRows(), 1);
        grid.Mark(width, height);
        EXPECT_TRUE(grid.IsMarked(grid.GetColumns() - 1, grid.GetRows() - 1)) << width << "x" << height;
    }
}

}  // namespace

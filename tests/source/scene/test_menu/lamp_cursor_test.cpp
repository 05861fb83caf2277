/*
 * Checks which option each lamp shows for a cursor position and frame count. Position 0 lights all
 * lamps, the next one runs through them automatically, and the rest pick single options. Choose
 * writes one number per lamp, 0 for off.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/io_lamp_check_test_menu_scene.h"

using namespace test_menu;

namespace {

TEST(LampCursor, EachCabinetHasItsOptionsAndAutoShowsThemAloneThenAll) {
    const std::vector<LampItem> qxr = BuildLampItems(false);
    const std::vector<LampItem> wlk = BuildLampItems(true);
    EXPECT_EQ(qxr.size(), 14u);
    EXPECT_EQ(wlk.size(), 18u);
    // 26 single options and one step for all lamps together.
    EXPECT_EQ(LampCursor(qxr).GetAutoStepCount(), 27);
    EXPECT_EQ(LampCursor(wlk).GetAutoStepCount(), 52);

    LampCursor cursor(qxr);
    std::vector<int> chosen;
    cursor.Choose(0, chosen);
    EXPECT_EQ(chosen, std::vector<int>(14, 1));
    cursor.Move(1);
    // Step 5 is the second zone's WHITE; step 26 is all.
    cursor.Choose(5 * LampCursor::kAutoStepFrames, chosen);
    std::vector<int> expected(14, 0);
    // Steps 0 to 3 belong to the first lamp, so step 5 is option 2 of the second.
    expected[1] = 2;
    EXPECT_EQ(chosen, expected);
    cursor.Choose(26 * LampCursor::kAutoStepFrames, chosen);
    EXPECT_EQ(chosen, std::vector<int>(14, 1));
    // Step 27 wraps round to step 0.
    cursor.Choose(27 * LampCursor::kAutoStepFrames, chosen);
    expected = std::vector<int>(14, 0);
    expected[0] = 1;
    EXPECT_EQ(chosen, expected);
}

TEST(LampCursor, BackFromAllIsTheLastOptionOfTheLastLamp) {
    const std::vector<LampItem> qxr = BuildLampItems(false);
    LampCursor cursor(qxr);
    cursor.Move(-1);
    EXPECT_EQ(cursor.GetCursorItem(), 13);
    std::vector<int> chosen;
    cursor.Choose(0, chosen);
    std::vector<int> expected(14, 0);
    expected[13] = 1;
    EXPECT_EQ(chosen, expected);
    cursor.Move(1);
    EXPECT_EQ(cursor.GetCursor(), 0);
    EXPECT_EQ(cursor.GetCursorItem(), -1);
}

}  // namespace

#include <gtest/gtest.h>

#include "scene/test_menu/io_camera_calibration_test_menu_scene.h"

using namespace test_menu;

namespace {

TEST(CameraSettingsDiffer, AnAutomaticPropertyIgnoresItsValueAndTheCropCountsWhole) {
    gamedata::CameraSettings stored;
    stored.properties[0] = {10, true};
    stored.properties[1] = {5, false};
    gamedata::CameraSettings shown = stored;
    shown.properties[0] = {99, true};
    EXPECT_FALSE(CameraSettingsDiffer(shown, stored));
    shown.properties[1] = {6, false};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    shown.properties[1] = {5, true};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    shown.properties[0] = {10, false};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    shown.scalePercent = stored.scalePercent - 1;
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
}

}  // namespace

/*
 * Covers two parts of the camera calibration page: deciding whether the shown settings differ from
 * the stored ones, and picking its texts by region. The comparison needs no game data, while the
 * text checks run on a fixture that loads it. Each text check sets the region first, because the
 * same call answers in another language and encoding afterwards.
 */
#include <gtest/gtest.h>

#include "platform/text/code_page.h"
#include "platform/text/sjis.h"
#include "scene/test_menu/io_camera_calibration_test_menu_scene.h"
#include "tests/support/game_data_fixture.h"

using namespace test_menu;

namespace {

TEST(CameraSettingsDiffer, AnAutomaticPropertyIgnoresItsValueAndTheCropCountsWhole) {
    gamedata::CameraSettings stored;
    stored.properties[0] = {10, true};
    stored.properties[1] = {5, false};
    gamedata::CameraSettings shown = stored;
    // The pair is a value and its automatic flag. With the flag set on both sides, 99 against 10
    // is no difference.
    shown.properties[0] = {99, true};
    EXPECT_FALSE(CameraSettingsDiffer(shown, stored));
    shown.properties[1] = {6, false};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    // The value stays 5, so the flag alone must count as a change.
    shown.properties[1] = {5, true};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    shown.properties[0] = {10, false};
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
    shown = stored;
    shown.scalePercent = stored.scalePercent - 1;
    EXPECT_TRUE(CameraSettingsDiffer(shown, stored));
}

/// With the game's own text table.
class CameraCalibrationTexts : public test::GameDataTest {
protected:
    CameraCalibrationTexts() : GameDataTest(test::Sandbox::Data::Built) {}
};

TEST_F(CameraCalibrationTexts, AreInTheRegionsLanguageInThePagesOwnFace) {
    using gamedata::TextId;
    using media::PictureProperty;
    // The literals are UTF-8, but the page's Korean texts are in the Korean code page, so the
    // expected ones are converted before comparing.
    const auto korean = [](const char* utf8) {
        return ConvertCodePage(utf8, platform::CodePage::Utf8, platform::CodePage::Korean);
    };
    const struct {
        char region;
        std::string heading;
        std::string name;
        std::string description;
    } cases[] = {
        {'A', "===Camera crop settings===", "Gain",
         "Adjust the \"Gain\". [br:1]The START button can be used to switch to the auto setting."},
        {'J', "===カメラ切り抜き設定==="_sjis, "ゲイン"_sjis,
         "「ゲイン」を調整します。[br:1]STARTボタンで自動設定に切り替えられます。"_sjis},
        {'K', "[f:14]" + korean("===카메라 자르기 설정==="), "[f:14]" + korean("게인"),
         "[f:14]" + korean("\"게인\"을(를) 조정합니다.[br:1]START 버튼으로 자동 설정으로 바꿀 수 있습니다.")},
    };
    for (const auto& expected : cases) {
        SetRegion(expected.region);
        EXPECT_EQ(CameraCalibrationText(TextId::CameraCropHeading), expected.heading) << expected.region;
        EXPECT_EQ(CameraPropertyName(PictureProperty::Gain), expected.name) << expected.region;
        EXPECT_EQ(CameraPropertyDescription(PictureProperty::Gain, true), expected.description) << expected.region;
    }
    SetRegion('A');
    // With false the sentence about the START button is dropped, but the line break before it
    // stays.
    EXPECT_EQ(CameraPropertyDescription(PictureProperty::Brightness, false), "Adjust the \"Brightness\". [br:1]");
}

}  // namespace

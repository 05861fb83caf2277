/*
 * Builds a menu whose rows carry the scene number to open, or one of two markers for a gap and for
 * EXIT. OnAttach fills the list and then removes rows that don't apply, so cursor, drawing and
 * selection work on whatever is left. Choosing a row starts its scene as a child; when that
 * returns, this page puts back its own title and help.
 */
#include "scene/test_menu/io_test_menu_scene.h"

#include <algorithm>

#include "gamedata/switches/event_params.h"
#include "platform/config.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/settings_required.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// Both markers must differ from the scene numbers in the list, because OnUpdate passes a target
// other than kExit to ChangeChild.
constexpr std::uint32_t kSeparator = 0x80000000u;
constexpr std::uint32_t kExit = 0x7fffffffu;
constexpr std::uint32_t kTouchPanelCheck = 52;
constexpr std::uint32_t kCalibration = 48;
constexpr std::uint32_t kCameraCalibration = 51;
constexpr int kNoticeX = 64;
constexpr std::uint32_t kBlinkFrames = 40;

}  // namespace

bool CIOTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    m_entries = {{49, "INPUT CHECK"},
                 {kTouchPanelCheck, "TOUCH PANEL CHECK"},
                 {50, "CAMERA CHECK"},
                 {53, "LAMP CHECK"},
                 {54, "MECHANISM CHECK"},
                 {55, "SWITCH COUNTER CHECK"},
                 {kSeparator, ""},
                 {kCalibration, "CALIBRATION SETTINGS"},
                 {kCameraCalibration, "CAMERA CALIBRATION SETTINGS"},
                 {kSeparator, ""},
                 {kExit, "EXIT"}};
    if (IsAppModeQXR())
        std::erase_if(m_entries, [](const Entry& entry) { return entry.target == kTouchPanelCheck; });
    if (!IsEventEnabled(EventSwitchId::CAMERA_CALIBRATION_TEST_MENU_ENABLE))
        std::erase_if(m_entries, [](const Entry& entry) { return entry.target == kCameraCalibration; });
    // Row 0 is INPUT CHECK, which neither filter removes, so the cursor starts on a row that can
    // be chosen.
    m_cursor = 0;
    ShowTexts();
    return true;
}

void CIOTestMenuScene::ShowTexts() {
    SetTitle("I/O CHECK");
    SetCaption(nullptr);
    SetHelpLines(kActionHelp);
}

void CIOTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    using namespace TestMenuKey;
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    if (childReturned) {
        // Drops the presses of the frame in which the child returned, so a START that closed it
        // can't open the same row again here.
        TestMenuKeyTrigger = 0;
        ShowTexts();
    }
    if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) {
        const std::uint32_t target = m_entries[m_cursor].target;
        if (target == kExit)
            Return();
        else
            ChangeChild(static_cast<framework::SceneId>(target));
    } else if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        MoveCursor(1);
    } else if (TestMenuKeyRepeat & KEY_BT_A) {
        MoveCursor(-1);
    }
}

void CIOTestMenuScene::MoveCursor(int direction) {
    const int count = static_cast<int>(m_entries.size());
    // With the full 11 rows, down from 5 meets the gap at 6 and goes on to 7, and up from 0 gives
    // (0 - 1 + 11) % 11 = 10, EXIT. The loop ends because EXIT is never removed.
    do {
        m_cursor = (m_cursor + direction + count) % count;
    } while (m_entries[m_cursor].target == kSeparator);
}

void CIOTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    for (int row = 0; row < static_cast<int>(m_entries.size()); ++row) {
        const int y = kListY + kLineHeight * row;
        FontManager::PrintEx(kListX, y, row == m_cursor ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s", m_entries[row].label);
        // The notice shows for 40 page frames and hides for the next 40: frame 39 gives 0, frame
        // 40 gives 1, frame 80 gives 2.
        if (m_entries[row].target == kCalibration && IsCalibrationRequired() &&
            (GetPageFrames() / kBlinkFrames) % 2 == 0)
            FontManager::PrintEx(kNoticeX, y, TestMenuColor::kNormal, FontManager::kGrowingFont, TextAlign::kLeft, "%s",
                                 PleaseSetMarker());
    }
}

/*
 * Lists the stored press counts and sets one to zero after a yes/no prompt. A state runner,
 * stepped once per OnUpdate, switches between choosing a row and waiting for the answer. Both
 * states share m_cursor, which the prompt state leaves alone, so it still names the chosen row
 * when the answer comes. The counts are read from the cabinet settings at each draw, so a cleared
 * one needs no refresh here.
 */
#include "scene/test_menu/io_switch_counter_check_test_menu_scene.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "qz2d/font/font_manager.h"

namespace {

using namespace test_menu::TestMenuLayout;

constexpr const char* kCounterHelp[] = {"A/B BUTTON = SELECT ITEM", "START BUTTON = CLEAR", "TEST BUTTON = SELECT ITEM",
                                        "SERVICE BUTTON = CLEAR", nullptr};
// The order must be that of switchCounters.presses, as the row number indexes both.
constexpr const char* kLabels[] = {"START BUTTON", "A BUTTON",    "B BUTTON",   "C BUTTON",
                                   "D BUTTON",     "FX L BUTTON", "FX R BUTTON"};
constexpr int kCounterRows = std::size(kLabels);
// Seven labels take rows 0 to 6, so the gap is row 7, EXIT row 8 and the row count 9.
constexpr int kBlankRow = kCounterRows;
constexpr int kExitRow = kBlankRow + 1;
constexpr int kRowCount = kExitRow + 1;
constexpr int kValueX = 600;

}  // namespace

bool CIOSwitchCounterCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("SWITCH COUNTER CHECK");
    // Starting on EXIT means a START pressed straight away leaves the page and doesn't ask to
    // clear a counter.
    m_cursor = kExitRow;
    ShowRowHelp();
    m_runner.Start(this, &CIOSwitchCounterCheckTestMenuScene::StateFuncSelect);
    return true;
}

void CIOSwitchCounterCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_runner.Update();
}

void CIOSwitchCounterCheckTestMenuScene::ShowRowHelp() {
    SetHelpLines(m_cursor < kCounterRows ? kCounterHelp : test_menu::kActionHelp);
}

void CIOSwitchCounterCheckTestMenuScene::StateFuncSelect() {
    using namespace TestMenuKey;
    if (m_runner.IsFirstFrameOfState())
        ShowRowHelp();
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST | KEY_BT_A)) {
        const int direction = TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST) ? 1 : -1;
        // Steps once more over the gap: down from 6 gives 7, then 8. Adding kRowCount keeps the
        // sum from going negative, so up from 0 gives (0 - 1 + 9) % 9 = 8.
        do {
            m_cursor = (m_cursor + direction + kRowCount) % kRowCount;
        } while (m_cursor == kBlankRow);
        ShowRowHelp();
    } else if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE)) {
        if (m_cursor == kExitRow)
            Return();
        else
            m_runner.ChangeState(&CIOSwitchCounterCheckTestMenuScene::StateFuncConfirmClear);
    }
}

// Entered from a counter row alone, so m_cursor is 0 to 6 and a valid index into presses.
void CIOSwitchCounterCheckTestMenuScene::StateFuncConfirmClear() {
    if (m_runner.IsFirstFrameOfState()) {
        OpenPrompt("CLEAR SWITCH COUNTER. ARE YOU SURE?");
        return;
    }
    if (IsPromptOpen())
        return;
    // The scenes' ends write the counters to their record.
    if (IsYesChosen())
        gamedata::GameData<CCabinetSettingGameData>().switchCounters.presses[m_cursor] = 0;
    m_runner.ChangeState(&CIOSwitchCounterCheckTestMenuScene::StateFuncSelect);
}

void CIOSwitchCounterCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    const auto& presses = gamedata::GameData<CCabinetSettingGameData>().switchCounters.presses;
    for (int row = 0; row < kRowCount; ++row) {
        if (row == kBlankRow)
            continue;
        const int y = kListY + kLineHeight * row;
        const QZ2D::ColorF& color =
            row == m_cursor ? test_menu::TestMenuColor::kCursor : test_menu::TestMenuColor::kNormal;
        FontManager::PrintEx(kListX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                             row == kExitRow ? "EXIT" : kLabels[row]);
        if (row < kCounterRows)
            FontManager::PrintEx(kValueX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%u", presses[row]);
    }
}

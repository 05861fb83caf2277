/*
 * Lets an operator switch the coin blocker and shows the last state asked for. The page holds one
 * flag, m_open, and hands it to SetCoinBlocker at each toggle, so the word drawn follows the
 * request and isn't read back from the device. Attaching sets both to open, and detaching passes
 * false whatever was chosen last.
 */
#include "scene/test_menu/io_mechanism_check_test_menu_scene.h"

#include "io/coins.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/switches.h"

namespace {

using namespace test_menu::TestMenuLayout;
using IO::Switch;

constexpr const char* kHelp[] = {"A BUTTON = CHANGE VALUE", "TEST BUTTON = CHANGE VALUE", "START BUTTON = EXIT",
                                 "SERVICE BUTTON = EXIT", nullptr};
constexpr int kValueX = 600;

}  // namespace

bool CIOMechanismCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    // Must agree with the SetCoinBlocker(true) below, since OnDraw shows the flag alone.
    m_open = true;
    SetTitle("I/O CHECK");
    SetCaption("MECHANISM CHECK");
    SetHelpLines(kHelp);
    IOUtility::SetCoinBlocker(true);
    return true;
}

void CIOMechanismCheckTestMenuScene::OnDetach() {
    IOUtility::SetCoinBlocker(false);
    CBaseTestMenuScene::OnDetach();
}

void CIOMechanismCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    // One condition for both buttons, so A and TEST in the same frame toggle once and don't cancel
    // out.
    if (IO::IsSwitchTriggered(Switch::BtA) || IO::IsSwitchTriggered(Switch::Test)) {
        m_open = !m_open;
        IOUtility::SetCoinBlocker(m_open);
    }
    if (IO::IsSwitchTriggered(Switch::Start) || IO::IsSwitchTriggered(Switch::Service))
        Return();
}

void CIOMechanismCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    FontManager::PrintEx(kListX, kListY, test_menu::TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "COIN BLOCKER");
    FontManager::PrintEx(kValueX, kListY,
                         m_open ? test_menu::TestMenuColor::kNormal : test_menu::TestMenuColor::kCursor,
                         FontManager::kDefaultFont, TextAlign::kLeft, "%s", m_open ? "OPEN" : "CLOSE");
}

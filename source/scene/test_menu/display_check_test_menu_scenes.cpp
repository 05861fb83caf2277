/*
 * Shows two pages for judging the monitors by eye, and either one returns when the execute key is
 * pressed. The colour page rebuilds its ramps and marks on each draw from the tables below and
 * puts a ready picture on the sub screen. The screen page sets up two sprites of one picture on
 * attach and has nothing of its own to draw later. Both create their layers in OnAttach and
 * release them in OnDetach, before the base class detaches.
 */
#include "scene/test_menu/display_check_test_menu_scenes.h"

#include <numbers>

#include "platform/config.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/types.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"

using namespace test_menu;

namespace {

constexpr QZ2D::Priority kPrimitivePriority = 30;
// Passed to Create for both primitive layers. A draw adds 7 * 32 + 1 = 225 boxes to the ramps and
// at most 4 * 3 = 12 lines to the marks.
constexpr int kPrimitiveBoxes = 1024;

// The channels are factors of 0 or 1 that DrawRamps multiplies by the level of a step.
struct Ramp {
    const char* label;
    float red, green, blue;
};
constexpr Ramp kRamps[] = {{"RED", 1, 0, 0},  {"YELLOW", 1, 1, 0},  {"GREEN", 0, 1, 0}, {"CYAN", 0, 1, 1},
                           {"BLUE", 0, 0, 1}, {"MAGENTA", 1, 0, 1}, {"WHITE", 1, 1, 1}};
// 32 steps of 18 pixels make a ramp 576 wide, from x = 180 to 756.
constexpr int kSteps = 32;
constexpr int kRampX = 180;
constexpr int kRampY = 120;
constexpr int kStepWidth = 18;
constexpr int kRowHeight = 32;
constexpr int kLabelX = 55;
// Directly under the last ramp: 120 + 7 rows * 32 = 344. A change to the rows must move this and
// the marks below it too.
constexpr int kBarY = 344;
constexpr int kBarHeight = 4;
// A mark under a step that must look black: a triangle pointing up at the step's middle.
constexpr int kMarkTipX = 189;
constexpr int kMarkTipY = 349;
constexpr int kMarkHalfWidth = 7;
constexpr int kMarkBaseY = 364;
constexpr int kColorlessY = 369;
// How many steps, counted from the black end, get a mark; the first number is for the WLK mode.
constexpr int kColorlessStepsWlk = 1;
constexpr int kColorlessSteps = 4;
constexpr int kModelY = 409;
constexpr QZ2D::ColorF kModelColor{0.25f, 0.25f, 0.25f, 1};

constexpr QZ2D::Priority kScreenPicturePriority = 31;
constexpr float kScreenPictureScale = 1.5f;
constexpr int kSubScreenWidth = 1920;

bool AreBothEffectButtonsHeld() {
    return IO::GetSwitchCount(IO::Switch::FxL) > 0 && IO::GetSwitchCount(IO::Switch::FxR) > 0;
}

}  // namespace

bool CColorTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("COLOR CHECK");
    SetHelpLines(kExitHelp);
    const MonitorInfo& monitor = IO::GetDeviceHub().GetMonitorInfo();
    // Kept from the time of attaching; DrawRamps shows both values only while the two FX buttons
    // are held.
    m_model = monitor.text;
    m_modelNumber = monitor.model;
    m_colorlessSteps = IsAppModeWLK() ? kColorlessStepsWlk : kColorlessSteps;
    m_ramps.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_marks.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_subPicture.reset(QZ2D::CreateSprite("submonitor_colorcheck", kPrimitivePriority));
    // The page still works without the picture, so a null sprite is skipped.
    if (m_subPicture)
        m_subPicture->SetGroup(QZ2D::kSubScreenGroup);
    return true;
}

void CColorTestMenuScene::OnDetach() {
    m_subPicture.reset();
    m_ramps.Destroy();
    m_marks.Destroy();
    CBaseTestMenuScene::OnDetach();
}

void CColorTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    if (IsExecuteTriggered())
        Return();
}

void CColorTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    DrawRamps();
}

void CColorTestMenuScene::DrawRamps() {
    // The layers keep no shapes from one draw to the next: they are cleared here, filled below and
    // handed over by the Commit calls at the end.
    m_ramps.Clear();
    m_marks.Clear();
    for (int row = 0; row < std::ssize(kRamps); ++row) {
        const Ramp& ramp = kRamps[row];
        const int y = kRampY + kRowHeight * row;
        for (int step = 0; step < kSteps; ++step) {
            // Runs from 0 to 31/32, so the first step is pure black and the last stays just below
            // full brightness. Four marked steps reach up to 3/32.
            const float level = static_cast<float>(step) / kSteps;
            m_ramps.AddBox(kRampX + kStepWidth * step, y, kStepWidth, kRowHeight,
                           {ramp.red * level, ramp.green * level, ramp.blue * level, 1});
        }
        FontManager::PrintEx(kLabelX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                             ramp.label);
    }
    m_ramps.AddBox(kRampX, kBarY, kStepWidth * kSteps, kBarHeight, TestMenuColor::kNormal);
    for (int step = 0; step < m_colorlessSteps; ++step) {
        // The tip is at the middle of its step: 180 + 18 / 2 = 189 for the first, then 18 further
        // for each.
        const int tipX = kMarkTipX + kStepWidth * step;
        m_marks.AddLine(tipX, kMarkTipY, tipX - kMarkHalfWidth, kMarkBaseY, TestMenuColor::kNormal);
        m_marks.AddLine(tipX - kMarkHalfWidth, kMarkBaseY, tipX + kMarkHalfWidth, kMarkBaseY, TestMenuColor::kNormal);
        m_marks.AddLine(tipX + kMarkHalfWidth, kMarkBaseY, tipX, kMarkTipY, TestMenuColor::kNormal);
    }
    // Centres the word under the marked steps: with four of them 180 + 9 * 4 = 216, with one 189.
    FontManager::PrintEx(kRampX + kStepWidth / 2 * m_colorlessSteps, kColorlessY, TestMenuColor::kNormal,
                         FontManager::kDefaultFont, TextAlign::kCenter, "COLORLESS");
    if (AreBothEffectButtonsHeld())
        FontManager::PrintEx(kLabelX, kModelY, kModelColor, FontManager::kDefaultFont, TextAlign::kLeft,
                             "MODEL:%s (%d)", m_model.c_str(), m_modelNumber);
    m_ramps.Commit();
    m_marks.Commit();
}

bool CScreenTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("SCREEN CHECK");
    SetHelpLines(kExitHelp);
    m_mainPicture.reset(QZ2D::CreateSprite("screen_check", kScreenPicturePriority));
    m_subPicture.reset(QZ2D::CreateSprite("screen_check", kScreenPicturePriority));
    if (m_mainPicture)
        m_mainPicture->SetScale(kScreenPictureScale);
    if (m_subPicture) {
        m_subPicture->SetScale(kScreenPictureScale);
        m_subPicture->SetGroup(QZ2D::kSubScreenGroup);
        // The turn and the position belong together: the picture is rotated by a quarter and its
        // origin put at the full width of the sub screen, x = 1920.
        m_subPicture->SetRotation(std::numbers::pi_v<float> / 2);
        m_subPicture->SetPosition(kSubScreenWidth, 0);
    }
    return true;
}

void CScreenTestMenuScene::OnDetach() {
    m_mainPicture.reset();
    m_subPicture.reset();
    CBaseTestMenuScene::OnDetach();
}

void CScreenTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    if (IsExecuteTriggered())
        Return();
}

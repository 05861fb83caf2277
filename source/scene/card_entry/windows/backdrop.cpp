/*
 * Runs the backdrop behind card entry: the menu background, the overlay's title and operation
 * text, and the countdown. Initialize takes the overlay, and the other methods reach it through
 * one pointer, which is null before Initialize and after Release; countdown calls then do nothing.
 * The state machine only records opened or closed, since its states have empty bodies. This class
 * takes a second off only when TickCountdown is called, so the caller sets the pace.
 */
#include "scene/card_entry/windows/backdrop.h"

#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/system_overlay.h"

namespace CardEntryComponent {

namespace {

constexpr std::uint32_t kOverlayKind = 0;
constexpr QZ2D::Priority kBackgroundPriority = 89;
/// What the countdown shows, standing, outside game mode.
constexpr std::uint32_t kFixedCountdown = 99;
constexpr std::uint32_t kBeepFrom = 10;
constexpr int kCountdownBeep = 85;

}  // namespace

bool CCardEntryBG::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    CmnSysOverlay::ResetHeadphoneNotice();
    m_overlay = &CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, priority);
    m_overlay->SetTitle("title_entry");
    m_overlay->SetOperation("operation_card_entry");
    // The background has a fixed priority of its own; the one passed in goes to the overlay.
    CMenuBG2::GetInstance().Show(kBackgroundPriority, CMenuBG2::Mode::Room);
    m_runner.Start(this, &CCardEntryBG::StateFuncIdle);
    return true;
}

void CCardEntryBG::Release() {
    CMenuBG2::GetInstance().Close();
    CmnSysOverlay::Destroy();
    // With the pointer cleared, later countdown calls return early and IsCountdownAtRest answers
    // true, so a wait for rest still ends.
    m_overlay = nullptr;
}

void CCardEntryBG::Update() {
    m_runner.Update();
    if (m_overlay)
        m_overlay->Update();
    CMenuBG2::GetInstance().Update();
}

void CCardEntryBG::Draw() {
    DebugDumpSetContextText("CCardEntryBG::Draw");
    CMenuBG2::GetInstance().Draw();
}

void CCardEntryBG::SetVisible(bool visible) {
    m_visible = visible;
    if (m_overlay)
        m_overlay->SetTimerVisible(visible);
    CMenuBG2::GetInstance().SetVisible(visible);
}

void CCardEntryBG::Open() {
    CrashReportPrintf("CCardEntryBG::Open ");
    m_runner.ChangeState(&CCardEntryBG::StateFuncOpened);
    if (!m_overlay)
        return;
    m_overlay->ShowTimer();
    // SetCountdown and TickCountdown return early in this case, so the value set and held here
    // stays.
    if (!gamedata::IsNormalOperation()) {
        m_overlay->SetupTimer(kFixedCountdown, false);
        m_overlay->HoldTimer();
    }
}

void CCardEntryBG::Close() {
    m_runner.ChangeState(&CCardEntryBG::StateFuncClosed);
    CrashReportPrintf("CCardEntryBG::Close ");
    if (m_overlay)
        m_overlay->HideTimer();
}

void CCardEntryBG::SetCountdown(std::uint32_t seconds) {
    if (!m_overlay || !gamedata::IsNormalOperation())
        return;
    m_overlay->SetupTimer(seconds);
    m_overlay->SetTime(seconds, seconds != 0);
    m_overlay->SetTimeLeft(seconds);
    if (seconds == 0)
        m_overlay->HoldTimer();
}

void CCardEntryBG::TickCountdown() {
    // The check for 0 keeps the subtraction below from going under it.
    if (!m_overlay || !gamedata::IsNormalOperation() || m_overlay->IsTimerHeld() || m_overlay->GetTimeLeft() == 0)
        return;
    m_overlay->SetTimeLeft(m_overlay->GetTimeLeft() - 1);
    // Tested after the subtraction: 12 to 11 is silent, 11 to 10 gives the first beep, and 1 to 0
    // the last.
    if (m_overlay->GetTimeLeft() <= kBeepFrom)
        CtrlSound::Play(Sound::Bank::System, kCountdownBeep);
}

bool CCardEntryBG::IsCountdownOver() const {
    return m_overlay && m_overlay->IsTimeUp();
}

bool CCardEntryBG::IsCountdownShown() const {
    return m_overlay && !m_overlay->IsTimerAtRest();
}

bool CCardEntryBG::IsCountdownAtRest() const {
    return !m_overlay || m_overlay->IsTimerAtRest();
}

}  // namespace CardEntryComponent

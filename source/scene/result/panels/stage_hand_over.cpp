/*
 * Runs a step machine that Begin starts and Update advances by at most one step a frame. One route
 * goes Loading, Countdown, Start, Done; the other goes Shutter, Done. Enter is the one place that
 * changes the step, and it also raises the flag that marks a step's first frame. While the
 * countdown runs, the loading screen and the system overlay trade priorities 23 and 30, and Start
 * trades them back.
 */
#include "scene/result/panels/stage_hand_over.h"

#include <utility>

#include "framework/sub_monitor.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/battle_progress_data.h"
#include "io/input.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace {

namespace Bank = Sound::Bank;

constexpr QZ2D::Priority kLoadingFrontPriority = 30;
constexpr QZ2D::Priority kLoadingBackPriority = 23;
constexpr QZ2D::Priority kOverlayPriority = 30;
constexpr int kStageDecideSound = 4;
constexpr int kLoadingStartSound = 40;
constexpr int kLeaveSound = 95;

}  // namespace

namespace scene {

void StageHandOver::Enter(Step step) {
    m_step = step;
    m_entering = true;
}

// Asks for the same stage music as Begin, so the jacket read here fits as long as the arena
// progress does not move between the two calls. With no next stage nothing is read.
void StageHandOver::ReadJacketAhead() const {
    if (const auto next = GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusic())
        CStageLoading::ReadJacketAhead({.musicId = next->musicId, .chart = next->chart});
}

void StageHandOver::Begin(int resultMusic) {
    m_resultMusic = resultMusic;
    CStageLoading& loading = ui::GetStageLoading();
    const auto next = GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusic();
    // SetStage is reached only when there is a next stage; its refusal leads to the shutter too,
    // before any sound is stopped.
    if (!next || !loading.SetStage({.musicId = next->musicId, .chart = next->chart})) {
        Enter(Step::Shutter);
        return;
    }
    CtrlSound::StopAll();
    loading.SetPriority(kLoadingBackPriority);
    CtrlSound::Play(Bank::Decide, kStageDecideSound);
    CtrlSound::Play(Bank::Loop, Sound::kWaitingHum, true);
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Settings);
    Enter(Step::Loading);
}

bool StageHandOver::Update(const std::function<std::uint32_t()>& countdownSeconds) {
    CStageLoading& loading = ui::GetStageLoading();
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // Taking the flag before the switch lets an Enter made inside it raise the flag again for the
    // next frame.
    const bool entering = std::exchange(m_entering, false);
    switch (m_step) {
        case Step::Loading:
            if (!loading.IsReady())
                break;
            // The step changes in this same pass, so the timer is set up once; without an overlay
            // countdownSeconds is not called.
            if (overlay) {
                overlay->SetupTimer(countdownSeconds(), true, false);
                overlay->ResumeTimer();
                overlay->SetOperationVisible(false);
                overlay->SetPriority(kLoadingBackPriority);
            }
            loading.SetPriority(kLoadingFrontPriority);
            Enter(Step::Countdown);
            break;
        case Step::Countdown:
            // No overlay means no timer to wait for, so the step passes at once.
            if (!overlay || overlay->IsTimeUp()) {
                Enter(Step::Start);
            } else if (IOUtility::IsTriggered(IOUtility::Switch::Start)) {
                overlay->SetTimeLeft(0);
                CtrlSound::Play(Bank::System, kLoadingStartSound);
                Enter(Step::Start);
            }
            break;
        case Step::Start:
            loading.SetPriority(kLoadingBackPriority);
            if (overlay) {
                overlay->SetPriority(kOverlayPriority);
                overlay->HideTimer();
            }
            Enter(Step::Done);
            break;
        case Step::Shutter:
            if (entering) {
                if (overlay)
                    overlay->HideTimer();
                CtrlSound::FadeDown(Bank::MenuMusic, m_resultMusic);
                CtrlSound::Play(Bank::System, kLeaveSound);
                ui::GetShutter().PlayIn(true);
            }
            if (ui::GetShutter().IsClosed())
                Enter(Step::Done);
            break;
        // Also the initial step, so Update returns true if Begin was never called.
        case Step::Done: break;
    }
    return m_step == Step::Done;
}

}  // namespace scene

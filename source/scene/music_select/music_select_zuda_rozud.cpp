/*
 * Connects the music-select scene to the course panel that stands in for the list in a Zuda Rozud
 * folder. A folder change opens or closes the panel. From then on the opening, turn and decide
 * handlers turn input into calls on m_zudaRozud, whose current state decides what a knob or button
 * does. GetChosenChart gives one answer whether the panel or the list is in charge.
 */
#include "io/input.h"
#include "io/knob_tracker.h"
#include "qzio/hub/switches.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/system_overlay.h"

using namespace MusicSelectLayout;

namespace {

constexpr int kDifficultySound = 28;
constexpr int kRankByLeftKnobSound = 129;

// Reduces a fast turn to a single step: 5 ticks give 1, -3 ticks give -1.
int DirectionOf(int ticks) {
    return ticks > 0 ? 1 : ticks < 0 ? -1 : 0;
}

}  // namespace

// The states left out are the moving ones: coming in, announcing, the rank window opening or
// closing, and going out.
bool CMusicSelectScene::IsZudaRozudListSettled() const {
    return m_zudaRozud->IsIdle() || m_zudaRozud->IsChoosing() || m_zudaRozud->IsChoosingRank();
}

// True while the panel is in motion or has used the input. Outside a course folder this still
// holds until a closing panel is idle again.
bool CMusicSelectScene::HandleZudaRozudOpening() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (IsZudaRozudFolder()) {
        if (m_zudaRozud->IsOpening()) {
            // The countdown waits while the course comes in and announces what has opened.
            if (overlay && !overlay->IsTimerHeld()) {
                // The flag records that the hold was made here, so the branch below resumes the
                // timer once and leaves alone a hold made elsewhere.
                overlay->HoldTimer();
                m_timerRestartPending = true;
            }
            return true;
        }
        if (m_timerRestartPending) {
            if (overlay)
                overlay->ResumeTimer();
            m_timerRestartPending = false;
        } else if (m_fxLeftReleased && m_zudaRozud->IsChoosingRank()) {
            // Once the countdown has been extended the rank window stays open, yet the release
            // still counts as handled.
            if (!m_timerExtended)
                m_zudaRozud->CloseRankWindow();
            return true;
        }
    }
    return !IsZudaRozudListSettled();
}

bool CMusicSelectScene::HandleZudaRozudTurns() {
    const int right = IOUtility::GetKnobTracker().GetTicks(IO::Knob::Right, IOUtility::KnobResolution::Fine);
    const int left = IOUtility::GetKnobTracker().GetTicks(IO::Knob::Left, IOUtility::KnobResolution::Fine);
    // The right knob wins: if both turn in one frame, the left ticks are dropped. It passes its
    // raw ticks on, while the left knob passes just a direction.
    if (right != 0) {
        if (IOUtility::IsAnyFxHeld())
            m_fxLeftDown = m_fxRightDown = false;
        if (m_zudaRozud->IsChoosing())
            m_zudaRozud->MoveCursor(right);
        else if (m_zudaRozud->IsChoosingRank())
            m_zudaRozud->ChangeRank(right);
        return true;
    }
    if (left == 0)
        return false;
    if (IOUtility::IsAnyFxHeld())
        m_fxLeftDown = m_fxRightDown = false;
    if (m_zudaRozud->IsChoosing() && m_zudaRozud->ChangeDifficulty(DirectionOf(left))) {
        CtrlSound::Play(Sound::Bank::System, kDifficultySound);
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDifficultyChange);
    } else if (m_zudaRozud->IsChoosingRank() && m_zudaRozud->ChangeRank(DirectionOf(left))) {
        // ChangeRank has already played its own sound; this one is added for the left knob.
        CtrlSound::Play(Sound::Bank::System, kRankByLeftKnobSound);
    }
    return true;
}

void CMusicSelectScene::HandleZudaRozudDecide() {
    const bool timeUp = CmnSysOverlay::IsCountdownOver();
    if (m_zudaRozud->IsChoosingRank()) {
        m_runner.ChangeState(&CMusicSelectScene::StateFuncDecide);
        return;
    }
    if (!m_zudaRozud->IsChoosing())
        return;
    // A locked entry is refused while time remains. At time up the panel goes back to its last
    // valid entry, so the window opens either way.
    m_zudaRozud->OpenRankWindow(timeUp);
    if (timeUp)
        ExtendCountdownOnce();
}

void CMusicSelectScene::ShowZudaRozudCourse() {
    // The panel draws the countdown in its own digits, so the overlay's timer is hidden.
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->SetTimerVisible(false);
    for (const Row row : {kRowCurrency, kRowCategorySort}) {
        if (QZ2D::CLayerBase* layer = GetRow(row))
            layer->SetVisible(false);
    }
    // Setup runs from idle alone, so a repeated call keeps the cursor, difficulty and rank of a
    // course already shown.
    if (m_zudaRozud->IsIdle())
        m_zudaRozud->Setup(GetFolder(), m_list->GetRememberedChartHere().chart, false);
}

void CMusicSelectScene::OnZudaRozudFolderChanged() {
    if (IsZudaRozudFolder()) {
        // The course stands in for the list, which plays out and waits.
        m_list->RequestOut(false);
        ShowZudaRozudCourse();
        return;
    }
    if (m_zudaRozud->IsIdle())
        return;
    m_zudaRozud->Close();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTimerVisible(true);
        overlay->ShowTimer();
    }
}

int CMusicSelectScene::GetZudaRozudEntryHere() const {
    return IsZudaRozudFolder() ? m_zudaRozud->GetCurrentEntry() : 0;
}

// With no entry to show, the panel answers kNoMusic.
MusicSelect::ChartSelection CMusicSelectScene::GetChosenChart() const {
    return IsZudaRozudFolder() ? m_zudaRozud->GetSelection() : m_list->GetRememberedChartHere();
}

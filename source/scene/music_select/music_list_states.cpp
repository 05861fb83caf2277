/*
 * Runs the music list as a frame-driven state machine. The in, difficulty and out states each open
 * with a step that starts the animations, then poll in a second step until the slots have
 * finished. A new sort that affects the shown musics leaves through out and returns through in,
 * which rebuilds the panels, while a difficulty change swaps charts in place. m_afterOut carries
 * the destination across the out state, so it has to be set before that state ends.
 */
#include <algorithm>

#include "host/zel/log.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/scene_layout.h"

// The states of the music list: in, main, a change of difficulty, the wait after a sort, out and idle.

namespace MusicSelectComponent {

namespace {

constexpr std::uint32_t kSortWaitFrames = 31;
constexpr std::uint32_t kDifficultyWaitFrames = 11;
constexpr float kOutFadePerFrame = 0.1f;
constexpr std::uint32_t kBarPlayCommand = 0xF08;
constexpr float kBarInRate = 1.0f;
constexpr float kBarRunRate = 2.0f;

enum class InStep { Setup, SlidingIn };
enum class DifficultyStep { Swap, Settling };
enum class OutStep { Start, SlidingOut };

}  // namespace

void CMusicList::StateFuncIdle() {}

void CMusicList::StateFuncIn() {
    if (m_runner.GetStep<InStep>() == InStep::Setup) {
        if (m_runner.IsFirstFrameOfStep()) {
            // Panels already built ahead are taken as they are; otherwise the rebuild happens
            // here, before the slots are laid out from them.
            if (!TakePanelsBuiltAhead()) {
                PrepareRebuild();
                BuildPanels();
            }
            m_alpha = 1.0f;
            if (QZ2D::CLayerBase* bar = m_layers.GetLayer(kBarLayerIndex)) {
                bar->SetFrame(0, true, true);
                bar->SetPlayRate(kBarInRate);
                bar->Play(true);
                bar->SetPlayRate(kBarRunRate);
            }
            if (QZ2D::CLayerBase* cursor = m_layers.GetLayer(kCursorLayerIndex))
                cursor->Play(true);
        }
        RecomputeRestricted();
        LayOutSlots(true);
        for (std::size_t i = 0; i < m_views.size(); ++i) {
            if (m_parts.panels[i])
                m_parts.panels[i]->StartIn();
            if (m_views[i]) {
                m_views[i]->Runner().ChangeState(&FolderPanelView::StateFuncIn);
                if (MusicSelect::IsEmptyFolder(m_views[i]->GetFolder()) && m_views[i]->GetLayer())
                    m_views[i]->GetLayer()->SetVisible(false);
            }
        }
        SetInfoRestricted(IsRestrictedDifficulty());
        SetInfoVisible(GetCurrentPanel().IsMusic());
        // The first showing requests no preview here. EndFirstShowing runs only once the slots are
        // in, so this test still sees the flag during setup.
        if (!GetCurrentPanel().IsFolder() && !IsFirstShowing())
            RequestPreview(GetRememberedChart());
        m_runner.ChangeStep(InStep::SlidingIn);
        return;
    }
    if (!AreSlotsIn())
        return;
    // Once in again, as after a folder opens or closes, START takes the panel under the cursor.
    if (!IsFirstShowing())
        zel_log_info(MusicSelectLayout::kLogCategory, "the list is in again");
    EndFirstShowing();
    CursorFollower().target = GetCursor();
    m_runner.ChangeState(&CMusicList::StateFuncMain);
}

void CMusicList::StateFuncChangeDifficulty() {
    if (m_runner.GetStep<DifficultyStep>() == DifficultyStep::Swap) {
        const auto entries = MakeViewEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            IMusicListPanel* panel = m_parts.panels[i].get();
            if (!panel || entries[i].chart.IsEmpty() || panel->GetChart().chart == entries[i].chart.chart)
                continue;
            // Copied as a number because GetChart returns a reference, which SetChart may change.
            // Only a panel whose chart really changed slides in again.
            const int before = panel->GetChart().chart;
            panel->SetChart(MusicSelect::WithoutMix(entries[i].chart), false);
            if (panel->GetChart().chart != before)
                panel->StartIn();
        }
        if (!GetCurrentPanel().IsFolder())
            RequestPreview(GetRememberedChart());
        m_runner.ChangeStep(DifficultyStep::Settling);
        return;
    }
    // Waits at least 11 frames, then for the info and every panel to reach main, so input does not
    // resume halfway through the swap.
    if (m_runner.GetFramesInStep() < kDifficultyWaitFrames)
        return;
    if (m_parts.info && !m_parts.info->IsMain())
        return;
    for (const auto& panel : m_parts.panels) {
        if (panel && !panel->IsMain())
            return;
    }
    m_runner.ChangeState(&CMusicList::StateFuncMain);
}

void CMusicList::StateFuncSortWait() {
    if (m_runner.GetFramesInState() < kSortWaitFrames)
        return;
    const auto& open = GetOpenFolders();
    // The innermost open folder has no child folders, so its musics are on view and a new sort
    // reorders them. In other cases the sort is stored without playing the list out.
    const bool showsMusics = !open.empty() && open.back().children.empty();
    if (GetRequestedSort() != GetSortIndex() && showsMusics) {
        SetSortIfAllowed(GetRequestedSort());
        m_afterOut = &CMusicList::StateFuncIn;
        m_runner.ChangeState(&CMusicList::StateFuncOut);
        return;
    }
    SetSortIfAllowed(GetRequestedSort());
    m_runner.ChangeState(&CMusicList::StateFuncMain);
}

void CMusicList::StateFuncOut() {
    // Falls by a tenth per frame: 0.7 at frame 3, 0 at frame 10. The clamp holds it at 0 if the
    // slots take longer to leave.
    m_alpha = std::clamp(1.0f - kOutFadePerFrame * static_cast<float>(m_runner.GetFramesInState()), 0.0f, 1.0f);
    QZ2D::CLayerBase* bar = m_layers.GetLayer(kBarLayerIndex);
    if (bar)
        bar->SetColorMul(m_alpha, 1.0f, 1.0f, 1.0f);
    if (QZ2D::CLayerBase* cursor = m_layers.GetLayer(kCursorLayerIndex))
        cursor->SetVisible(false);

    if (m_runner.GetStep<OutStep>() == OutStep::Start) {
        for (std::size_t i = 0; i < m_views.size(); ++i) {
            if (m_parts.panels[i])
                m_parts.panels[i]->StartOut();
            if (m_views[i])
                m_views[i]->Runner().ChangeState(&FolderPanelView::StateFuncOut);
        }
        SetInfoVisible(false);
        m_runner.ChangeStep(OutStep::SlidingOut);
        return;
    }
    if (!AreSlotsOut())
        return;
    m_alpha = 1.0f;
    if (bar) {
        bar->SetColorMul(1.0f, 1.0f, 1.0f, 1.0f);
        bar->SetPlayRate(0.0f);
        bar->SetVisible(false);
    }
    // Read before it is cleared, so a later out with no destination ends in idle instead of
    // repeating this one.
    const State next = m_afterOut ? m_afterOut : &CMusicList::StateFuncIdle;
    m_afterOut = nullptr;
    m_runner.ChangeState(next);
}

}  // namespace MusicSelectComponent

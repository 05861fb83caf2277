/*
 * Runs a yes/no question made of two layers, the question's layout and a shared cursor that Draw
 * moves onto a clip of that layout. Open clears the choice and plays both layers in; the scene
 * then reports the choice with SetChoice and confirms it with Decide. Deciding plays the cursor's
 * animation for the choice and goes on to the closing state by itself, while Close skips straight
 * to that state.
 */
#include "scene/card_entry/windows/yes_no_windows.h"

#include "platform/diagnostics/debug_dump.h"
#include "qz2d/layers/layer.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/common/entry_sounds.h"

namespace CardEntryComponent {

namespace {

constexpr char kCursorPlace[] = "yes_no_usr";
/// Shows where the cursor would be when the layout has no place for it.
constexpr QZ2D::ColorF kMisplacedCursorColor{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

template <class Window>
bool CCardEntryYesNoWindow<Window>::CreateYesNoWindow(std::string_view layout, QZ2D::Priority priority) {
    // The row order must match kCursorRow and kLayoutRow, as the layer getters index by position.
    // The question's layout gets offset 1 and the cursor offset 0.
    const CLayerSet::Row rows[] = {{scene::CardEntryPackage::kYesNo, "yes_no", 0},
                                   {scene::CardEntryPackage::kCardEntry, layout, 1}};
    return this->CreateWindow(rows, priority);
}

template <class Window>
void CCardEntryYesNoWindow<Window>::Open() {
    SetChoice(YesNoChoice::None);
    this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncYesNoOpen);
}

template <class Window>
void CCardEntryYesNoWindow<Window>::Close() {
    // Calls made while the window is idle, opening or already closing are ignored, so a repeated
    // Close does not restart the closing animation.
    if (this->m_runner.Is(&CCardEntryYesNoWindow::StateFuncLoop) ||
        this->m_runner.Is(&CCardEntryYesNoWindow::StateFuncDecide))
        this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncYesNoClose);
}

template <class Window>
void CCardEntryYesNoWindow<Window>::SetChoice(YesNoChoice choice) {
    // The scene may report the same choice every frame: returning here keeps the loop animation
    // from restarting and the sound from repeating.
    if (choice == m_choice)
        return;
    m_choice = choice;
    if (choice == YesNoChoice::Yes)
        ui::PlayLayerFrom(GetCursorLayer(), "yes_loop");
    else if (choice == YesNoChoice::No)
        ui::PlayLayerFrom(GetCursorLayer(), "no_loop");
    scene::EntrySound::kCursor.Play();
}

template <class Window>
void CCardEntryYesNoWindow<Window>::Draw() {
    DebugDumpSetContextText(FixedDrawContext<Window>());
    QZ2D::CLayerBase* cursor = GetCursorLayer();
    const QZ2D::CLayerBase* layout = GetLayoutLayer();
    if (!cursor || !layout)
        return;
    // Placed at every draw, so the cursor follows the layout as it animates; without the clip it
    // is made transparent.
    if (QZ2D::CMovieClip* place = layout->GetMovieClip(kCursorPlace))
        GraphicUtility::PlaceLayerAtClip(cursor, place, false);
    else
        cursor->SetColorMul(kMisplacedCursorColor);
}

template <class Window>
void CCardEntryYesNoWindow<Window>::StateFuncYesNoOpen() {
    if (this->m_runner.IsFirstFrameOfState()) {
        this->SetVisible(true);
        ui::PlayLayerFrom(GetLayoutLayer(), "in");
        ui::PlayLayerFrom(GetCursorLayer(), "choice_in");
    }
    // Only the layout's label ends the opening; the cursor's own animation is not waited for.
    if (HasRootReached(GetLayoutLayer(), "loop", Window::kName))
        this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncLoop);
}

template <class Window>
void CCardEntryYesNoWindow<Window>::StateFuncDecide() {
    // With no choice there is no label to wait for, so the state stays put and does nothing. Close
    // still works from here.
    const char* end = nullptr;
    if (m_choice == YesNoChoice::Yes)
        end = "end_decide_yes";
    else if (m_choice == YesNoChoice::No)
        end = "end_decide_no";
    else
        return;
    if (this->m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(GetCursorLayer(), m_choice == YesNoChoice::Yes ? "decide_yes" : "decide_no");
    if (HasRootReached(GetCursorLayer(), end, Window::kName)) {
        if (QZ2D::CLayerBase* cursor = GetCursorLayer()) {
            // A play rate of 0 holds the cursor on its final frame, still visible, while the
            // layout plays its closing animation.
            cursor->SetPlayRate(0.0f);
            cursor->SetVisible(true);
        }
        this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncYesNoClose);
    }
}

template <class Window>
void CCardEntryYesNoWindow<Window>::StateFuncYesNoClose() {
    if (this->m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(GetLayoutLayer(), "out");
    if (HasRootReached(GetLayoutLayer(), "out_end", Window::kName)) {
        // Hidden only at "out_end", after which the idle state lets the window be opened again.
        this->SetVisible(false);
        this->m_runner.ChangeState(&CCardEntryYesNoWindow::StateFuncIdle);
    }
}

template class CCardEntryYesNoWindow<CCardEntryAgreement>;
template class CCardEntryYesNoWindow<CCardEntryDataInheritance>;

}  // namespace CardEntryComponent

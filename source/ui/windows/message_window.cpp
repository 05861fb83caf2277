/*
 * Runs a message through three numbered steps: the frame opens, stays and closes. NextStep
 * advances m_step and starts the work of the step it reaches; Appear and Leave each set a trigger
 * on the label that ends their animation, while Stay picks its wait by mode.
 */
#include "ui/windows/message_window.h"

#include <utility>

#include "qz2d/packages/package_catalogue.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kLayer[] = "base";
constexpr int kStayFrames = 360;

}  // namespace

void CMessageWindow::Open(QZ2D::Priority priority, std::string text, Mode mode) {
    m_priority = priority;
    m_text = std::move(text);
    m_mode = mode;
    // The steps read the three fields above, so they are set before the restart.
    Restart();
}

void CMessageWindow::NextStep() {
    // Steps 1 to 3 open, hold and close the window; the call that makes it 4 ends the component.
    switch (++m_step) {
        case kOpening: return Appear();
        case kShown: return Stay();
        case kClosing: return Leave();
        default: return Close();
    }
}

bool CMessageWindow::IsSkipRequested() const {
    return IsStartTriggered(m_skippable);
}

void CMessageWindow::Appear() {
    AddLayer(kLayer, GetIfsResourceName(WidgetPackage::kWindow), "win_common", m_priority, "in");
    AddFont("message", m_priority, {.layer = kLayer, .clip = "text_usr", .shrink = true},
            "[f:0][sz:32][c:fff]" + m_text);
    WidgetSound::kWindowOpen.Play();
    FindLayer(kLayer)->Start();
    SetTrigger(kLayer, kRootClip, "in_end");
}

void CMessageWindow::Stay() {
    // START can cut the wait short only in Skippable mode; IsSkipRequested reads this flag.
    m_skippable = m_mode == Mode::Skippable;
    if (m_mode == Mode::Timed || m_mode == Mode::Skippable)
        WaitFrames(kStayFrames);
    else if (m_mode == Mode::Held)
        WaitForOwner();
    else
        Close();
}

void CMessageWindow::Leave() {
    WidgetSound::kWindowClose.Play();
    FindLayer(kLayer)->SetFrameLabel(kRootClip, "out", false, true);
    SetTrigger(kLayer, kRootClip, "out_end");
}

/*
 * Runs a waiting panel through idle, opening, shown and closing. Open and Close only ask for a
 * state; the states run from Update, show and hide the layer, and move on when its animation
 * reaches "loop" or "out_end".
 */
#include "ui/windows/please_wait_frame.h"

#include "ui/component/widget_assets.h"

namespace PleaseWaitFrame {

bool CPleaseWaitFrame::Initialize(QZ2D::Priority priority) {
    const bool created = CreateHiddenLayer({WidgetPackage::kConnect, "connect", 1, 0}, priority);
    m_caption.Init(GetLayer(), "text_usr");
    m_runner.Start(this, &CPleaseWaitFrame::StateIdle);
    SetVisible(false);
    return created;
}

void CPleaseWaitFrame::Release() {
    m_caption.Detach();
    CLayeredComponent::Release();
}

void CPleaseWaitFrame::Open(std::string_view caption) {
    // An empty caption leaves the last texture set and hides it by alpha alone.
    m_caption.alphaPercent = caption.empty() ? 0 : 100;
    if (!caption.empty())
        m_caption.SetTextureName(caption);
    if (IsIdle())
        m_runner.ChangeState(&CPleaseWaitFrame::StateOpen);
}

void CPleaseWaitFrame::Close() {
    // A Close during the opening animation is dropped, not remembered, so the caller has to repeat
    // it once the frame IsShown.
    if (IsShown())
        m_runner.ChangeState(&CPleaseWaitFrame::StateClose);
}

void CPleaseWaitFrame::StateOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        SetVisible(true);
        ui::PlayLayerFrom(GetLayer(), "in");
    }
    if (ui::HasLayerReached(GetLayer(), "loop"))
        m_runner.ChangeState(&CPleaseWaitFrame::StateShown);
}

void CPleaseWaitFrame::StateClose() {
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(GetLayer(), "out");
    if (ui::HasLayerReached(GetLayer(), "out_end")) {
        SetVisible(false);
        m_runner.ChangeState(&CPleaseWaitFrame::StateIdle);
    }
}

}  // namespace PleaseWaitFrame

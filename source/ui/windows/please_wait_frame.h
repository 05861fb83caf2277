#pragma once

#include <string_view>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_texture.h"
#include "ui/component/menu_component.h"

namespace PleaseWaitFrame {

/// The panel that shows while a scene waits for the service or the printer.
class CPleaseWaitFrame : public CLayeredComponent {
public:
    CPleaseWaitFrame() { m_runner.Start(this, &CPleaseWaitFrame::StateIdle); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override { m_runner.Update(); }
    void Draw() override { m_caption.Update(); }

    /// The caption is a picture's name, or empty for none. An open frame only changes its caption.
    void Open(std::string_view caption = {});
    /// Ignored unless it IsShown.
    void Close();

    bool IsIdle() const { return m_runner.Is(&CPleaseWaitFrame::StateIdle); }
    bool IsShown() const { return m_runner.Is(&CPleaseWaitFrame::StateShown); }

private:
    void StateIdle() {}
    void StateOpen();
    void StateShown() {}
    void StateClose();

    StateFuncRunner<CPleaseWaitFrame> m_runner;
    CULTexture m_caption;
};

}  // namespace PleaseWaitFrame

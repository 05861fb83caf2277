#pragma once

#include <utility>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "ui/pay/digit_entry.h"

/// The keypad window that links the player's account with the linked service: eight digits typed on the ten-key go
/// to the service, and the window shows the link id that comes back. The card-entry scene creates it, calls
/// UpdateDigits every frame and starts it with StartInput. The digits are wiped as soon as they are sent.
class RuvoLinkCodeWindow {
public:
    static constexpr std::size_t kDigits = 8;

    RuvoLinkCodeWindow();

    void Create();
    void Update();
    void Draw() { m_text.Draw(); }
    /// While the input is open: takes keys and the sub-monitor's delete.
    void UpdateDigits();

    void StartInput() { m_runner.ChangeState(&RuvoLinkCodeWindow::StateInput); }
    bool IsIdle() const { return m_runner.Is(&RuvoLinkCodeWindow::StateIdle); }
    bool IsLinked() const { return m_linked; }
    /// True once after Create: the first input of the entry starts with a fresh countdown, later ones do not.
    bool TakeCountdownReset() { return std::exchange(m_resetCountdown, false); }
    const ui::DigitEntry& GetDigits() const { return m_code; }

    void StateIdle() {}
    void StateInput();
    void StateRequest();
    void StateClose();

private:
    bool IsLeaveRequested() const;

    StateFuncRunner<RuvoLinkCodeWindow> m_runner;
    QZ2D::LayerPtr m_layer;
    CULKazariFontMcOff m_text;
    ui::DigitEntry m_code{kDigits};
    bool m_linked = false;
    bool m_resetCountdown = true;
};

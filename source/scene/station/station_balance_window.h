/*
 * Declares a window that its owner steers by request: `Open()` and `Close()` only switch the
 * state, `Update()` carries the animation on, and `IsDone()` turns true once closing has ended.
 */
#pragma once

#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "ui/component/menu_component.h"

/// The station menu's window of the player's two station currencies, as rolling seven-digit numbers.
class CStationBalanceWindow final : public CLayeredComponent {
public:
    // Binds the runner to a state that does nothing, so it has a valid target before
    // `Initialize()`.
    CStationBalanceWindow() { m_runner.Start(this, &CStationBalanceWindow::StateEmpty); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    void SetNumbers(int first, int second);
    void Open() { m_runner.ChangeState(&CStationBalanceWindow::StateIn); }
    void Close() { m_runner.ChangeState(&CStationBalanceWindow::StateOut); }
    bool IsDone() const { return m_done; }

private:
    void StateEmpty() {}
    void StateIn();
    void StateOut();

    StateFuncRunner<CStationBalanceWindow> m_runner;
    CULNumberTexture m_numbers[2];
    bool m_done = false;
};

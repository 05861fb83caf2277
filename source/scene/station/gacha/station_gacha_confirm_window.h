#pragma once

#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/binders/ul_texture.h"
#include "ui/component/menu_component.h"

/// The yes/no window before a gacha draw, with its price. Its owner moves the choice, decides and waits for `IsDone`.
class CStationMenuGachaConfirmWindow final : public CLayeredComponent {
public:
    static constexpr int kYes = 0;
    static constexpr int kNo = 1;

    CStationMenuGachaConfirmWindow() { m_runner.Start(this, &CStationMenuGachaConfirmWindow::StateEmpty); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Choice 1 highlights "no"; any other value "yes".
    void SetChoice(int choice);
    void SetPrice(int price) { m_number.SetNumber(price, 10); }
    void ShowPrice(bool shown) { m_number.visible = shown; }
    void Open();
    void Decide() { m_runner.ChangeState(&CStationMenuGachaConfirmWindow::StateDecide); }
    bool IsChoosing() const { return m_runner.Is(&CStationMenuGachaConfirmWindow::StateChoice); }
    bool IsDone() const { return m_done; }

    void StateEmpty() {}
    void StateOpen();
    void StateChoice();
    void StateDecide();

private:
    StateFuncRunner<CStationMenuGachaConfirmWindow> m_runner;
    CULTexture m_choiceTextures[2];
    CULNumberTexture m_number;
    bool m_done = false;
};

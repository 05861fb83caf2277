#pragma once

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"
#include "ui/pay/vorlix_messages.h"

namespace CoinConsumeComponents {

/// The e-money window: a message box in one of four colours that tells the player what the e-money service does.
/// Its owner opens it, changes its message while it is shown, and moves it into its closing state.
class CVorlixWindow final : public CMenuComponentBase {
public:
    CVorlixWindow() { m_runner.Start(this, &CVorlixWindow::StateFuncIdle); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetVisible(bool visible) override;

    /// Creates the four frames on first use, shows the message and opens.
    void Open(int message, int a = 0, int b = 0);
    void SetColour(VorlixColour colour);
    /// Numbers outside the table change nothing.
    void SetMessage(int message, int a = 0, int b = 0);
    void Close();

    bool IsIdle() const { return m_runner.Is(&CVorlixWindow::StateFuncIdle); }
    bool IsShown() const { return m_runner.Is(&CVorlixWindow::StateFuncShown); }
    VorlixColour GetColour() const { return m_colour; }
    const std::string& GetText() const { return m_text.GetText(); }

    void StateFuncIdle() {}
    void StateFuncOpening();
    void StateFuncShown() {}
    void StateFuncClosing();

private:
    QZ2D::CLayerBase* GetColourLayer() const { return m_layers.GetLayer(static_cast<int>(m_colour)); }
    void BindText();

    StateFuncRunner<CVorlixWindow> m_runner;
    CLayerSet m_layers;
    bool m_created = false;
    VorlixColour m_colour = VorlixColour::Gray;
    CULKazariFontMcOff m_text;
};

}  // namespace CoinConsumeComponents

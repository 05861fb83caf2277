#pragma once

#include <array>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/mode_select/mode_panels.h"
#include "ui/component/menu_component.h"

/// The carousel of play-mode panels: a knob brings a mode to the centre and START chooses it. The pay flow then lays
/// its payment cards over the third layer. The owner writes the inputs every frame and reads the chosen mode once the
/// component is closed.
class CModeSelectComponent final : public CMenuComponentBase {
public:
    static constexpr int kSlots = 9;
    static constexpr int kCentreSlot = 3;

    explicit CModeSelectComponent(scene::ModeAvailability availability) : m_availability(std::move(availability)) {
        m_runner.Start(this, &CModeSelectComponent::StateFuncClosed);
    }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open() { m_runner.ChangeState(&CModeSelectComponent::StateFuncOpening); }
    /// Both clips leave.
    void Close();
    void SetInputs(int direction, bool start, bool timeUp) {
        m_direction = direction;
        m_start = start;
        m_timeUp = timeUp;
    }
    void SetLocked(bool locked) { m_locked = locked; }

    gamedata::GameMode GetChosenMode() const { return m_chosenMode; }
    /// The layer on which the payment cards lie.
    QZ2D::CLayerBase* GetPaymentPanel() const { return m_layers.GetLayer(kPaymentLayer); }
    /// Both clips have left.
    bool HaveClipsLeft() const;
    const std::vector<scene::ModePanel>& GetPanels() const { return m_panels; }
    int GetCursor() const { return m_cursor; }

    bool IsClosed() const { return m_runner.Is(&CModeSelectComponent::StateFuncClosed); }
    bool IsSelecting() const { return m_runner.Is(&CModeSelectComponent::StateFuncSelecting); }

    void StateFuncClosed() {}
    void StateFuncOpening();
    void StateFuncSelecting();
    void StateFuncDecided();
    void StateFuncClosing();

private:
    static constexpr int kCarouselLayer = 0;
    static constexpr int kCurrentLayer = 1;
    static constexpr int kPaymentLayer = 2;

    /// The price texts of one panel: credits, then yen.
    struct PanelTexts {
        CULKazariFontMcOff credit;
        CULKazariFontMcOff vorlix;
    };

    void BuildPanels();
    /// Lays out every price that the panels may show, as the component is made: their glyphs then go into the font
    /// set's texture in the frame that attaches the scene, not in the first that shows the panels.
    void LayOutPrices() const;
    void PlayBoth(std::string_view label);
    bool HaveBothReached(std::string_view label) const;
    void Redraw(int turn);
    void FillPanel(QZ2D::CLayerBase* layer, const std::string& clip, const scene::ModePanel& panel,
                   scene::PanelSize size, PanelTexts& texts);
    void UpdateArenaNotice();
    void MoveCursor(int direction);

    StateFuncRunner<CModeSelectComponent> m_runner;
    scene::ModeAvailability m_availability;
    CLayerSet m_layers;
    gamedata::GameMode m_chosenMode = gamedata::GameMode::None;
    std::vector<gamedata::GameMode> m_modes;
    std::vector<scene::ModePanel> m_panels;
    int m_cursor = 0;
    bool m_locked = false;
    bool m_firstOpen = true;
    std::array<PanelTexts, kSlots> m_slotTexts;
    PanelTexts m_currentTexts;
    CULKazariFontMcOff m_arenaText;
    bool m_vorlixShown = false;
    int m_direction = 0;
    bool m_start = false;
    bool m_timeUp = false;
};

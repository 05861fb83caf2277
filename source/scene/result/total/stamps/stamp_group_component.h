#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gamedata/stamps/stamp_sheet_data.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

/// The choice, from a group of stamp sheets, of the one on which the next stamps go: a row of cards that scrolls
/// to the chosen one, only incomplete sheets can be chosen, and START decides. Its data is the group's: the choice
/// sets `shownFlag` and clears the mark (`refreshed`) of the chosen sheet. Only sheets whose prerequisites are met
/// are shown.
class CTotalResultStampGroupComponent {
public:
    CTotalResultStampGroupComponent();
    ~CTotalResultStampGroupComponent();

    bool Initialize(QZ2D::Priority priority);
    void Release();
    void Update();
    void Draw();

    StampSheetData& GetData() { return m_data; }
    /// Empties the row and starts the presentation.
    void Start();
    /// The scene's countdown has ended: the selected sheet is taken.
    void SetTimeUp() { m_decided = true; }

    bool IsIdle() const { return m_runner.Is(&CTotalResultStampGroupComponent::StateFuncIdle); }
    bool IsOpening() const { return m_runner.Is(&CTotalResultStampGroupComponent::StateFuncIn); }
    bool IsSelecting() const { return m_runner.Is(&CTotalResultStampGroupComponent::StateFuncSelect); }
    /// Of the shown sheets.
    int GetSelected() const { return m_selected; }
    float GetScroll() const { return m_scroll; }
    /// -1, 0 or +1; only to incomplete sheets, without wrapping.
    void MoveSelection(int direction);
    void ChooseInitialSelection();

private:
    enum Text { kTitle, kExplanation, kFirstInfo, kSecondInfo, kTextCount };

    QZ2D::CLayerBase* GetMainLayer() const { return m_layers.GetLayer(0); }
    std::vector<const StampSheetSlot*> GetShownSheets() const;
    void ResetCards();
    void BuildPanel();
    void UpdateInfoSheet();
    void PlaceCards();

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncSelect();
    void StateFuncOut();

    StampSheetData m_data;
    CLayerSet m_layers;
    StateFuncRunner<CTotalResultStampGroupComponent> m_runner;
    QZ2D::Priority m_priority = 0;
    bool m_active = false;
    int m_selected = 0;
    bool m_decided = false;
    std::array<CULKazariFontMcOff, kTextCount> m_texts;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_numbers;
    std::vector<QZ2D::LayerPtr> m_cards;
    float m_scroll = 0;
};

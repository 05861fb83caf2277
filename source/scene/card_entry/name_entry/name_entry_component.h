#pragma once

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "scene/card_entry/name_entry/name_entry_record.h"
#include "scene/card_entry/name_entry/name_scroll_tween.h"

/// The name panel: a ring of 47 cells that a knob turns, the name so far, and a mark at its next place. The scene
/// writes the inputs every frame, steps the panel and redraws it.
class NameEntryComponent {
public:
    NameEntryComponent();

    void Create();
    void Release() { m_layers.Release(); }
    void Update();
    void UpdateDisplay();

    void Open() { m_runner.ChangeState(&NameEntryComponent::StateFuncIn); }
    void SetName(const char* text) { record.SetName(text); }
    /// Only in the loop state: an unacceptable name becomes the default, and the panel closes.
    void Finish();
    int GetScrollFrame(int cursor) const;

    bool IsIdle() const { return m_runner.Is(&NameEntryComponent::StateFuncIdle); }
    bool IsInLoop() const { return m_runner.Is(&NameEntryComponent::StateFuncLoop); }

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncLoop();
    void StateFuncOut();

    int cursor = 0;
    bool decide = false;
    bool back = false;
    int knob = 0;
    NameEntryRecord record;

private:
    QZ2D::CLayerBase* GetPanel() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetMark() const { return m_layers.GetLayer(1); }
    void MoveScroll();

    StateFuncRunner<NameEntryComponent> m_runner;
    CLayerSet m_layers;
    scene::NameScrollTween m_scroll;
};

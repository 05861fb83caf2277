#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

class CSkillPanelComponent;

/// The panel of a free match while it gathers players: four numbered slots, each searching, filled or left empty,
/// with the in, complete and out animations around them. Its owner starts it, fills the slots as members join, and
/// asks for Complete and then Out.
class CMatchingComponent final : public CMenuComponentBase {
public:
    static constexpr int kSlots = 4;
    static constexpr std::size_t kNameBytes = 15;

    CMatchingComponent();
    ~CMatchingComponent() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Only while idle.
    void StartShow(bool megamix);
    /// An empty name makes the slot search again.
    void SetPlayerSlot(int position, std::string_view name, int skillLevel, int skillName, int skillType,
                       int skillMedal);
    static int SlotIndexFor(int position, bool megamix);
    bool IsSlotFilled(int position) const;

    void RequestComplete() { m_runner.ChangeState(&CMatchingComponent::StateFuncComplete); }
    void RequestOut() { m_runner.ChangeState(&CMatchingComponent::StateFuncOut); }
    bool IsIdle() const { return m_runner.Is(&CMatchingComponent::StateFuncIdle); }
    bool IsShowing() const { return m_runner.Is(&CMatchingComponent::StateFuncShow); }
    bool IsComplete() const { return m_runner.Is(&CMatchingComponent::StateFuncComplete); }
    const std::string& GetName(int slot) const { return m_names[slot]; }

    void StateFuncIdle() {}
    void StateFuncShow();
    void StateFuncComplete();
    void StateFuncOut();

private:
    QZ2D::CLayerBase* GetPanel() const { return m_layers.GetLayer(0); }
    bool IsIdlePosition(int position) const { return m_megamix && position >= 2; }

    StateFuncRunner<CMatchingComponent> m_runner;
    CLayerSet m_layers;
    std::array<int, kSlots> m_slotFrames{-1, -1, -1, -1};
    std::array<CULKazariFontMcOff, kSlots> m_nameTexts;
    std::vector<std::unique_ptr<CSkillPanelComponent>> m_skillPanels;
    std::array<std::string, kSlots> m_names;
    bool m_megamix = false;
};

#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/mode_select/matching_select_cards.h"
#include "ui/component/menu_component.h"

/// The panel of rule cards that a battle offers after its payment, on the page "page_arena_usr" of the payment
/// panel: the player picks local, free, rank or ultimate, and the panel returns that matching mode. The owner opens
/// it, feeds its inputs while it selects, and reads the result once it is idle again.
class CMatchingSelectPanel : public CMenuComponentBase {
public:
    static constexpr int kNoCard = -1;
    static constexpr int kCardSlots = 4;

    explicit CMatchingSelectPanel(scene::BattleMatchWaits waits, ArenaMatchingMode firstResult);
    ~CMatchingSelectPanel() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    void SetInputs(int direction, bool start, bool timeUp) {
        m_direction = direction;
        m_start = start;
        m_timeUp = timeUp;
    }
    bool IsIdle() const { return m_runner.Is(&CMatchingSelectPanel::StateFuncIdle); }
    bool IsSelecting() const { return m_runner.Is(&CMatchingSelectPanel::StateFuncSelect); }
    ArenaMatchingMode GetResult() const { return m_result; }
    const std::vector<MatchingCard>& GetCards() const { return m_cards; }
    int GetCursor() const { return m_cursor; }

    void StateFuncIdle() {}
    void StateFuncOpening();
    void StateFuncSelect();
    void StateFuncDecide();
    void StateFuncClosing();

protected:
    /// Lays the cards out on the page and starts the opening.
    void OpenWith(QZ2D::CLayerBase* page, std::vector<MatchingCard> cards, bool rankOpen);
    void RefreshCardTexts();
    void ReplayPage();
    bool IsHiddenUltimate() const { return m_hiddenUltimate; }
    void SetHiddenUltimate(bool on) { m_hiddenUltimate = on; }
    /// Each frame of the selection, after the cursor has moved.
    virtual void UpdateHiddenCommand() {}

private:
    QZ2D::CLayerBase* GetCursorLayer() const { return m_cursorLayers.GetLayer(0); }
    void UpdateWaiting();
    void MoveCursor(int delta);
    void FollowCursor(float factor);
    void PlayCursor(std::string_view label);
    void TakeResult();

    StateFuncRunner<CMatchingSelectPanel> m_runner;
    scene::BattleMatchWaits m_waits;
    QZ2D::Priority m_priority = 0;
    QZ2D::CLayerBase* m_page = nullptr;
    CLayerSet m_cursorLayers;
    std::vector<MatchingCard> m_cards;
    int m_cardCount = 0;
    int m_cursor = kNoCard;
    bool m_rankOpen = false;
    bool m_hiddenUltimate = false;
    ArenaMatchingMode m_result;
    std::array<CULKazariFontMcOff, kCardSlots> m_descriptions;
    std::array<CULKazariFontMcOff, kCardSlots> m_periods;
    int m_direction = 0;
    bool m_start = false;
    bool m_timeUp = false;
    /// Whether the list has logged, since it opened, that its cursor takes the choice.
    bool m_readyLogged = false;
};

/// The arena and single battles' panel, which has a hidden command: with both FX held, three touches of the sub
/// screen turn the local match into the local ultimate match, and three more turn it back.
class CArenaMatchingSelectComponent final : public CMatchingSelectPanel {
public:
    explicit CArenaMatchingSelectComponent(scene::BattleMatchWaits waits);
    ~CArenaMatchingSelectComponent() override;

    /// `panelKind` is one of MatchingPanelKind.
    void Open(QZ2D::CLayerBase* page, std::uint32_t panelKind);

private:
    void UpdateHiddenCommand() override;

    scene::BattleMatchWaits m_waits;
    std::uint32_t m_panelKind = scene::MatchingPanelKind::kNone;
    int m_touches = 0;
};

class CMegamixMatchingSelectComponent final : public CMatchingSelectPanel {
public:
    explicit CMegamixMatchingSelectComponent(scene::BattleMatchWaits waits);
    ~CMegamixMatchingSelectComponent() override;

    void Open(QZ2D::CLayerBase* page);

private:
    scene::BattleMatchWaits m_waits;
};

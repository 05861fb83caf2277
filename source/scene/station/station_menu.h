#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/text/kazari_font.h"
#include "scene/station/station_lamps.h"
#include "ui/component/menu_component.h"

class CStationBalanceWindow;

/// The station menu's logical cursor over its three items: 0 card gacha, 1 prism break, 2 exit.
class CStationMenuCursor final : public CMenuComponentBase {
public:
    static constexpr std::uint32_t kExit = 2;

    explicit CStationMenuCursor(bool prismBreakEnabled) : prismBreakEnabled(prismBreakEnabled) {}

    bool Initialize(QZ2D::Priority priority) override;
    void Update() override { runner.Update(); }

    /// The item one step away; without the prism break its item is skipped in the direction of travel.
    std::uint32_t NextIndex(std::uint32_t index, int delta) const;
    /// Straight there, as when time is up.
    void JumpTo(std::uint32_t item);

    void StateEmpty() {}
    void StateIn();
    void StateCommit();
    void StateFinish();
    void StateIdle() {}

    StateFuncRunner<CStationMenuCursor> runner;
    std::uint32_t index = 0;
    std::uint32_t nextIndex = 0;
    bool ready = false;
    bool finished = false;
    const bool prismBreakEnabled;
    int direction = 0;
};

/// The station's first screen: the card gacha, the prism break and the exit, the player's balance and a ticker of
/// the service's station news. Its scene waits for `IsDone` and branches on the cursor's item.
class CStationMenu final : public CLayeredComponent {
public:
    static constexpr int kItems = 3;

    explicit CStationMenu(bool prismBreakEnabled);
    ~CStationMenu() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;
    void SetVisible(bool visible) override;

    void Open() { m_runner.ChangeState(&CStationMenu::StateIn); }
    void RefreshBalance();
    bool IsDone() const { return m_done; }
    std::uint32_t GetChoice() const { return m_cursor ? m_cursor->index : CStationMenuCursor::kExit; }

    station::StationCountdown countdown;
    QZ2D::CLayerBase* topFrame = nullptr;

private:
    void StateEmpty() {}
    void StateIn();
    void StateSelect();
    void StateWaitCursor();
    void StateDecide();
    void StateDecided();
    void StateOut();

    void RefreshItemLabels();
    void UpdateInfoTicker();
    void PreparePickupBadge();
    QZ2D::CLayerBase* GetItemLayer(std::uint32_t item) const;

    StateFuncRunner<CStationMenu> m_runner;
    std::unique_ptr<CStationMenuCursor> m_cursor;
    std::unique_ptr<CStationBalanceWindow> m_balance;
    std::array<CULComposition, kItems> m_items;
    std::array<CULKazariFont, 2> m_infoTexts;
    std::uint32_t m_lastItem = 0;
    int m_infoFrame = 0;
    bool m_prismBreakEnabled = false;
    bool m_hasSpecialCard = false;
    bool m_done = false;
};

namespace station {

/// The texts of the service's station notices (kind 4), which the menu's ticker shows; gathered when the scene
/// attaches.
std::vector<std::string>& GetStationInfoTexts();
void CollectStationInfoTexts();

/// The ticker's offset at a frame: it rests 240 frames, then slides 800 pixels in 60, slowing down.
float GetTickerSlide(int frame);

}  // namespace station

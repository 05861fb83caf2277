#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "scene/sub_monitor/frame_timers.h"
#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/ten_key.h"
#include "ui/touch/touch_button.h"

/// The frame around the pages: up to four tabs, the two countdowns, and the small button that opens the ten-key,
/// which it also holds. States 0 and 1 show the ten-key alone; from 2 on the frame shows with the tabs of its state.
class CSubMonitorProcess::CCommonFrame final : public CLayerComponent {
public:
    enum Tab : int { Megamix = 0, Home = 1, Option = 2, Search = 3, Result = 4, NoTab = 5 };
    static constexpr int kTabCount = 5;

    enum State : std::uint32_t {
        TenKeyShuffled = 0,
        TenKeyStandard = 1,
        Tabs = 2,  ///< home, option, search
        OptionOnly = 3,
        MegamixAndOption = 4,
        OptionAndResult = 5,
        ResultOnly = 6,
        OptionOnlyInCourse = 7,
    };

    CCommonFrame();
    ~CCommonFrame() override;

    void Update() override;
    void Draw() override;
    void PlayIn() override { SetState(Tabs); }
    void PlayOut() override;
    void HideImmediately() override;
    bool IsShown() const override;

    void SetState(std::uint32_t state);
    std::uint32_t GetState() const { return m_state; }
    /// NoTab makes every tab touchable.
    void SelectTab(int tab);
    /// Released inside in this frame.
    bool IsTabTapped(int tab) const;

    const CMCTimer& GetTimer() const { return m_timer; }
    const CMCPremiumTimer& GetPremiumTimer() const { return m_premiumTimer; }
    /// Of a tab's clip, 0.5 to 1.
    float GetTabBrightness(int tab) const;
    bool IsTabCurrent(int tab) const { return !m_tabs[tab]->IsEnabled(); }
    CSubMonitorTenKey& GetTenKey() { return m_tenKey; }
    const CSubMonitorTenKey& GetTenKey() const { return m_tenKey; }

private:
    bool TenKeyOnlyTransition(int calls);
    bool ShowTransition(int calls);
    bool FadeOutTransition(int calls);
    void UpdateTabBrightness();
    void BindTab(int tab, int position);

    CSubMonitorTenKey m_tenKey;
    CMCTimer m_timer;
    CMCPremiumTimer m_premiumTimer;
    CMCTouchButton m_miniTenKey;
    std::array<std::unique_ptr<CMCTouchButton>, kTabCount> m_tabs;
    std::uint32_t m_state = TenKeyShuffled;
};

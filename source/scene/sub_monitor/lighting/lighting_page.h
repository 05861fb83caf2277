#pragma once

#include <array>
#include <memory>

#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/setting/button_group.h"
#include "scene/sub_monitor/touch_slider.h"

/// Six sliders for the brightness of the cabinet's LED tapes, one for each part of the cabinet. A value goes at once
/// into the player's options and into the LED channels' factors. The page follows the stored options every frame,
/// shown or not, so the LEDs keep to whatever player data is loaded.
class CSubMonitorProcess::CSubMonitorLightingPage final : public CLayerComponent {
public:
    enum Page : int { PlayOptions = 0, Lighting = 1 };
    static constexpr int kSliderCount = 6;

    explicit CSubMonitorLightingPage(const CCommonFrame& frame);
    ~CSubMonitorLightingPage() override;

    void Update() override;
    void PlayIn() override;
    void PlayOut() override;
    void HideImmediately() override;

    Page GetPage() const;
    void DisableTouch();

    CMCTouchSlider& GetSlider(int index) { return *m_sliders[index]; }

private:
    void OnShowStart();
    void FollowStoredOptions();

    const CCommonFrame& m_frame;
    std::unique_ptr<CSingleSelectMCTouchButtonGroup> m_tabs;
    std::array<std::unique_ptr<CMCTouchSlider>, kSliderCount> m_sliders;
};

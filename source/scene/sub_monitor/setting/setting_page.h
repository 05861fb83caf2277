#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/sub_monitor.h"
#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/setting/button_group.h"
#include "scene/sub_monitor/setting/pull_down.h"
#include "scene/sub_monitor/setting/setting_controls.h"
#include "scene/sub_monitor/touch_slider.h"

/// The play options by touch: nine lists, nine switches, the headphone volume, the two timing offsets and the lane
/// speed with its stored value, and the lane preview. Every control reads its value from the player's records each
/// frame and writes a change back at once; the page keeps no copy. A second tab leads to the lighting page.
///
/// Contexts: 0 in the menus, 1 in a play, 2 in a play that may change less (the tutorial and some modes).
class CSubMonitorProcess::CSubMonitorSettingPageImpl final : public framework::ISubMonitorSettingPage,
                                                             public CLayerComponent {
public:
    enum PullDown : int {
        EarlyLatePosition,
        MillisecondDisplay,
        EarlyLateDisplay,
        LaserColours,
        NoteOption,
        GaugeStyle,
        Challenge,
        TargetScore,
        BackgroundBrightness,
        kPullDownCount
    };
    enum Switch : int {
        ScoreStyle,
        SystemVoice,
        HalvorinEffect,
        SCritical,
        LinkedService,
        EarlyLateColour,
        Rank,
        DrawMilliseconds,
        SoundMilliseconds,
        kSwitchCount
    };
    enum Slider : int { SoundOffset, DrawOffset, LaneSpeed, kSliderCount };

    explicit CSubMonitorSettingPageImpl(const CCommonFrame& frame);
    ~CSubMonitorSettingPageImpl() override;

    std::int32_t GetLaneSpeed() const override;
    void SetLaneSpeed(std::int32_t speed) override;
    bool IsLanePreviewOn() const override;
    void SetLanePreviewOn(bool on) override;
    bool IsLanePreviewAvailable() const override;
    void SetLanePreviewEnabled(bool enabled) override;
    /// Music select's name for the same: a closing window of its own takes the preview away.
    void SetSelectionActive(bool active) override { SetLanePreviewEnabled(active); }
    void Reset() override;
    void PrepareGlyphs() override;

    void Update() override;
    void Draw() override;
    void PlayIn() override { PlayInForContext(0); }
    void PlayOut() override;
    void HideImmediately() override;

    void PlayInForContext(int context);
    /// 0 play options, 1 lighting.
    int GetSelectedTab() const;
    void DisableAllTouch();

    int GetContext() const { return m_context; }
    CMCPullDownSetting& GetPullDown(PullDown index) { return *m_pullDowns[index]; }
    CMCOnOffSetting& GetSwitch(Switch index) { return *m_switches[index]; }
    CMCTouchSlider& GetSlider(Slider index) { return *m_sliders[index]; }

private:
    void BuildControls();
    void ApplyEntryTextures();
    void OnShowStart(int context);
    void ApplyContext(int context);
    void FollowRecords();
    void ApplyOffsetRange(Slider slider);
    void UpdateFixBar();
    void UpdateTouches();
    void UpdateArrows();
    void PressArrow(Slider slider, int sign, const CTouchManager& button);
    void DrawTexts() const;
    void ApplyScoreStyleState();

    const CCommonFrame& m_frame;
    int m_context = 0;
    std::unique_ptr<CSingleSelectMCTouchButtonGroup> m_tabs;
    std::array<std::unique_ptr<CMCPullDownSetting>, kPullDownCount> m_pullDowns;
    std::array<std::unique_ptr<CMCOnOffSetting>, kSwitchCount> m_switches;
    std::unique_ptr<CMCHeadphoneSetting> m_headphone;
    std::array<std::unique_ptr<CMCTouchSlider>, kSliderCount> m_sliders;
    /// Minus and plus of each slider.
    std::array<std::array<std::unique_ptr<CMCTouchButton>, 2>, kSliderCount> m_arrows;
    std::unique_ptr<CSelectableMCTouchButton> m_fix;
    std::unique_ptr<CMCLanePreviewButton> m_lanePreview;
};

/// "1.00" for 100; empty for 0.
std::string FormatLaneSpeed(int speed);

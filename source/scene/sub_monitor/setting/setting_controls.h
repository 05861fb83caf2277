#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "scene/sub_monitor/setting/pull_down.h"
#include "ui/touch/touch_button.h"

/// A switch: its base clip shows its availability, and a toggle button in it its value.
class CMCOnOffSetting : public CMCManager {
public:
    CMCOnOffSetting(const QZ2D::CLayerBase* layer, std::string_view basePath,
                    std::unique_ptr<CSelectableMCTouchButton> toggle);

    /// Shows the value also when it has not changed.
    void SetState(scene::Availability availability, bool value);
    void SetOn(bool value);
    void ApplyLook() { m_toggle->ApplySelectionLook(); }
    void DisableTouch() { m_toggle->SetEnabled(false); }

    bool IsOn() const { return m_toggle->IsSelected(); }
    CSelectableMCTouchButton& GetToggle() { return *m_toggle; }

private:
    std::unique_ptr<CSelectableMCTouchButton> m_toggle;
};

/// A toggle whose tap flips it and then calls `onChange` with the new value, with the tap sound.
std::unique_ptr<CSelectableMCTouchButton> MakeSwitchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                                           std::function<void(bool)> onChange, std::string_view onLabel,
                                                           std::string_view offLabel);
/// A button that plays "press" and "release" and calls the function when tapped.
std::unique_ptr<CMCTouchButton> MakeArrowButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                                CMCTouchButton::Function onTap);

/// The headphone volume: two buttons and the number of the step that the volume goes to.
class CMCHeadphoneSetting : public CMCManager {
public:
    CMCHeadphoneSetting(const QZ2D::CLayerBase* layer, std::string_view clipPath);

    void Update();
    void Draw() const;
    void SetTouchEnabled(bool enabled);

private:
    std::unique_ptr<CMCTouchButton> MakeButton(std::string_view child, int step);

    std::unique_ptr<CMCTouchButton> m_minus;
    std::unique_ptr<CMCTouchButton> m_plus;
    /// Of the clip that shows the volume, found in each frame that draws it.
    std::string m_numberPath;
};

/// The lane preview's switch, shown only where a preview can run and dimmed while it is not allowed.
class CMCLanePreviewButton : public CSelectableMCTouchButton {
public:
    CMCLanePreviewButton(const QZ2D::CLayerBase* layer, std::string_view clipPath, SelectionFunctions selection,
                         Functions functions);

    void Update() override;
    void SetShown(bool shown);
    void SetAllowed(bool allowed);

    bool IsShown() const { return m_shown; }
    bool IsAllowed() const { return m_allowed; }

private:
    void ApplyTouch();

    bool m_shown = false;
    bool m_allowed = false;
    float m_brightness = 1.0f;
};

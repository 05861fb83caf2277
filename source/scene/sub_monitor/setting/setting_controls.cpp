/*
 * Builds the smaller controls of the settings page: a switch, arrow buttons, the headphone volume
 * and the lane preview's toggle. Touches reach them through the buttons' update, and taps come
 * back as callbacks that flip a selection or ask for a new volume step. Availability is shown by
 * tint and touch together, so the methods that set one also see to the other. The headphone
 * control holds no volume: its buttons and its number both read the shared ramp.
 */
#include "scene/sub_monitor/setting/setting_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "io/volumes.h"
#include "platform/frame_pacer.h"
#include "qz2d/text/font_ex.h"
#include "scene/sub_monitor/layer_component.h"
#include "sound/banks/bank_ids.h"

namespace {

constexpr int kTapSound = 4;
// Serves as the tint of an unavailable switch, of the volume number while the volume moves, and as
// the lower end of the preview's brightness.
constexpr float kDimmed = 0.5f;
/// Half of the brightness in a quarter of a second.
constexpr float kBrightnessStep = 2000.0f;
// Once the brightness has reached its limit the difference is 0, and the clip's colour is left
// alone.
constexpr float kLeastBrightnessChange = 0.001f;

}  // namespace

CMCOnOffSetting::CMCOnOffSetting(const QZ2D::CLayerBase* layer, std::string_view basePath,
                                 std::unique_ptr<CSelectableMCTouchButton> toggle)
    : CMCManager(layer, basePath), m_toggle(std::move(toggle)) {}

// The toggle must exist, as it is used unchecked; the base clip may be missing, and the value is
// still set.
void CMCOnOffSetting::SetState(scene::Availability availability, bool value) {
    if (QZ2D::CMovieClip base = GetMovieClip(); base.IsBound()) {
        base.SetVisible(availability != scene::Availability::Hidden);
        const float tint = availability == scene::Availability::Enabled ? 1.0f : kDimmed;
        base.SetColor(1, tint, tint, tint);
    }
    m_toggle->SetEnabled(availability == scene::Availability::Enabled);
    m_toggle->SetSelected(value, true);
    m_toggle->ApplySelectionLook();
}

// An unchanged value does nothing, so this can be called each frame without applying the look
// again.
void CMCOnOffSetting::SetOn(bool value) {
    if (value != m_toggle->IsSelected()) {
        m_toggle->SetSelected(value, true);
        m_toggle->ApplySelectionLook();
    }
}

std::unique_ptr<CSelectableMCTouchButton> MakeSwitchButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                                           std::function<void(bool)> onChange, std::string_view onLabel,
                                                           std::string_view offLabel) {
    // Turns a label into a function that plays it. An empty label gives an empty function, and the
    // name is copied into a string because the view may not outlive this call.
    const auto label = [](std::string_view name) -> CSelectableMCTouchButton::SelectionFunction {
        if (name.empty())
            return {};
        return [name = std::string(name)](CSelectableMCTouchButton& button) { button.PlayLabel(name); };
    };
    CSelectableMCTouchButton::SelectionFunctions selection{
        .selected = label(onLabel),
        .unselected = label(offLabel),
        .changed =
            [onChange = std::move(onChange)](CSelectableMCTouchButton& button) {
                // Without a callback the sound still plays.
                if (onChange)
                    onChange(button.IsSelected());
                scene::PlaySubMonitorSound(Sound::Bank::Short, kTapSound);
            },
    };
    CMCTouchButton::Functions functions{.tapped = [](CMCTouchButton& button) {
        // The cast holds because these functions are given to the CSelectableMCTouchButton made
        // below and to no other button. The tap merely flips the selection; the callback and the
        // sound come from `changed`.
        auto& toggle = static_cast<CSelectableMCTouchButton&>(button);
        toggle.SetSelected(!toggle.IsSelected());
    }};
    return std::make_unique<CSelectableMCTouchButton>(layer, clipPath, std::move(selection), std::move(functions));
}

std::unique_ptr<CMCTouchButton> MakeArrowButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                                CMCTouchButton::Function onTap) {
    return std::make_unique<CMCTouchButton>(layer, clipPath, CMCTouchButton::DefaultFunctions(std::move(onTap)));
}

// MakeButton runs while the members are still being built, so it may use only what the base class
// already holds, the layer and the clip path.
CMCHeadphoneSetting::CMCHeadphoneSetting(const QZ2D::CLayerBase* layer, std::string_view clipPath)
    : CMCManager(layer, clipPath),
      m_minus(MakeButton("headphone_volume_minus_usr", -1)),
      m_plus(MakeButton("headphone_volume_vudo_usr", +1)),
      m_numberPath(GetClipPath() + "/headphone_volume_num_usr") {}

std::unique_ptr<CMCTouchButton> CMCHeadphoneSetting::MakeButton(std::string_view child, int step) {
    return MakeArrowButton(GetLayer(), GetClipPath() + "/" + std::string(child), [step](CMCTouchButton&) {
        const IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
        // A volume that is still moving takes no new step.
        if (ramp.currentStep != ramp.targetStep)
            return;
        // Current and target are equal here, so the step counts from a settled volume: 12 with
        // plus asks for 13. A tap refused above makes no sound.
        IOUtility::SetHeadphoneVolume(ramp.currentStep + step);
        scene::PlaySubMonitorSound(Sound::Bank::Short, kTapSound);
    });
}

void CMCHeadphoneSetting::Update() {
    m_minus->Update();
    m_plus->Update();
}

void CMCHeadphoneSetting::SetTouchEnabled(bool enabled) {
    m_minus->SetEnabled(enabled);
    m_plus->SetEnabled(enabled);
}

void CMCHeadphoneSetting::Draw() const {
    const QZ2D::CLayerBase* layer = GetLayer();
    QZ2D::CMovieClip* number = layer && layer->IsShown() ? layer->GetMovieClip(m_numberPath) : nullptr;
    if (!number)
        return;
    const IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    // Colour and position are taken from the clip that the text replaces, and then the clip is
    // hidden.
    const QZ2D::ColorF color = number->GetScreenColor();
    const QZ2D::PointF position = number->GetScreenPositionF();
    number->SetVisible(false);
    // Dims the number until the volume arrives at the step shown.
    const float scale = ramp.currentStep == ramp.targetStep ? 1.0f : kDimmed;
    char text[64];
    // The style takes 28 characters and an int at most 11, so the text fits with its final zero.
    std::snprintf(text, sizeof text, "[f:11][ol:1][olc:222][sz:54]%d", ramp.targetStep);
    qz2d::TextOptions options{.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center};
    options.color = {color.r * scale, color.g * scale, color.b * scale, color.a};
    // Adding 0.5 and cutting off the fraction rounds a positive coordinate to a whole pixel: 10.6
    // becomes 11.
    FontEx::GetStaticFontSet(FontEx::Screen::Sub)
        .DrawText(static_cast<float>(static_cast<int>(position.x + 0.5f)),
                  static_cast<float>(static_cast<int>(position.y + 0.5f)), scene::kPagePriority, text, options);
}

CMCLanePreviewButton::CMCLanePreviewButton(const QZ2D::CLayerBase* layer, std::string_view clipPath,
                                           SelectionFunctions selection, Functions functions)
    : CSelectableMCTouchButton(layer, clipPath, std::move(selection), std::move(functions)) {
    SetEnabled(false);
}

void CMCLanePreviewButton::Update() {
    CSelectableMCTouchButton::Update();
    // The rate is in millihertz. At 60 Hz the step is 2000 / 60000, about 0.033 a frame, so going
    // between 0.5 and 1 takes 15 frames.
    const float step = kBrightnessStep / static_cast<float>(GetDisplayRefreshRate().Rate());
    const float brightness = std::clamp(m_brightness + (m_allowed ? step : -step), kDimmed, 1.0f);
    if (std::abs(brightness - m_brightness) > kLeastBrightnessChange) {
        m_brightness = brightness;
        GetMovieClip().SetColor(1, m_brightness, m_brightness, m_brightness);
    }
}

// Touch needs both flags, so both setters must end up here after changing theirs.
void CMCLanePreviewButton::ApplyTouch() {
    SetEnabled(m_shown && m_allowed);
}

void CMCLanePreviewButton::SetShown(bool shown) {
    m_shown = shown;
    ApplyTouch();
    QZ2D::CMovieClip clip = GetMovieClip();
    clip.SetVisible(shown);
    // Jumps to the final brightness, so a preview that has just been shown does not start with a
    // fade.
    m_brightness = m_allowed ? 1.0f : kDimmed;
    clip.SetColor(1, m_brightness, m_brightness, m_brightness);
}

// Leaves the brightness alone; Update moves it there over the next frames.
void CMCLanePreviewButton::SetAllowed(bool allowed) {
    m_allowed = allowed;
    ApplyTouch();
}

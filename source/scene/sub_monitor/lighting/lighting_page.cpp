/*
 * Turns six sliders into LED channel gains and stored player options, and keeps the sliders in
 * step with those options. Slider changes arrive in ApplyLightingValue, which updates the row's
 * picture, its channels and its option together. In the other direction, FollowStoredOptions
 * compares the options with the sliders on each update, before touches are read. Touch is enabled
 * when the animation in starts and disabled as soon as hiding is requested.
 */
#include "scene/sub_monitor/lighting/lighting_page.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "io/led/tape.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "sound/banks/bank_ids.h"

namespace {

using LightingPage = CSubMonitorProcess::CSubMonitorLightingPage;

constexpr int kShownSound = 2;
constexpr int kHiddenSound = 3;
constexpr CMCTouchSlider::Range kBrightnessRange{0, 100};
constexpr int kLeftInset = 16;
constexpr int kRightInset = -24;

/// Beyond the tapes: a row with one channel names this as its second.
constexpr int kNoChannel = 10;
constexpr int kLedChannelCount = 10;

struct SliderRow {
    const char* clip;
    const char* picture;
    int option;  ///< Of the LED brightness run.
    std::array<int, 2> channels;
};

// The row number is also the slider's index. Together the rows name each channel from 0 to 9 once,
// so no two sliders compete for a gain.
constexpr SliderRow kSliderRows[LightingPage::kSliderCount] = {
    {"topspeaker_usr", "lighting_top_speaker_usr", 0, {1, 2}},
    {"sidespeaker_usr", "lighting_side_speaker_usr", 1, {6, 7}},
    {"console_usr", "lighting_console_usr", 2, {5, kNoChannel}},
    {"top_usr", "lighting_top_usr", 3, {0, kNoChannel}},
    {"wing_usr", "lighting_wing_usr", 4, {3, 4}},
    {"bottom_usr", "lighting_bottom_usr", 5, {8, 9}},
};

/// The order in which the stored options are applied.
constexpr int kSyncOrder[] = {0, 1, 4, 5, 2, 3};

/// Stored as the value + 1; 0, never set, is full brightness.
int ToValue(std::int32_t stored) {
    const int span = kBrightnessRange.maximum - kBrightnessRange.minimum;
    // Stored 1 gives 0, 51 gives 50 and 0 gives 100. A negative value passes through and is
    // clamped to 0, and 500 is clamped to 100.
    const int offset = stored > 0 ? stored - 1 : stored == 0 ? span : stored;
    return std::clamp(kBrightnessRange.minimum + offset, kBrightnessRange.minimum, kBrightnessRange.maximum);
}

void ApplyLightingValue(const SliderRow& row, CMCTouchSlider& slider) {
    const int value = slider.GetValue();
    const QZ2D::CLayerBase* layer = slider.GetLayer();
    if (QZ2D::CMovieClip* picture = layer ? layer->GetMovieClip(row.picture) : nullptr)
        picture->SetFrame(scene::GetRangeFrame(*picture, value, kBrightnessRange, false), false, false);
    // A value of 75 gives a gain of 0.75.
    const float factor =
        static_cast<float>(value) / static_cast<float>(kBrightnessRange.maximum - kBrightnessRange.minimum);
    for (const int channel : row.channels)
        if (channel < kLedChannelCount)
            IOUtility::GetWLKLedControl().parameters.SetChannelGain(static_cast<std::uint32_t>(channel), factor);
    SetPlayerOptionParam(gamedata::Param::LedBrightness[row.option], value - kBrightnessRange.minimum);
    scene::PlaySliderTick(slider);
}

}  // namespace

CSubMonitorProcess::CSubMonitorLightingPage::CSubMonitorLightingPage(const CCommonFrame& frame)
    : CLayerComponent(scene::SubMonitorPackage::kPages, "page_lighting", scene::kPagePriority),
      m_frame(frame),
      m_tabs(scene::MakeOptionTabs(GetLayer())) {
    for (int i = 0; i < kSliderCount; ++i) {
        const SliderRow& row = kSliderRows[i];
        // Sliders start at 0, so the first update brings in the stored options that differ from
        // it.
        m_sliders[i] = std::make_unique<CMCTouchSlider>(
            GetLayer(), row.clip, std::string(row.clip) + "/lighting_gauge_bar_usr", CMCTouchSlider::Axis::Horizontal,
            kBrightnessRange, 0, kLeftInset, kRightInset,
            [&row](CMCTouchSlider& slider) { ApplyLightingValue(row, slider); });
    }
    DisableTouch();
}

CSubMonitorProcess::CSubMonitorLightingPage::~CSubMonitorLightingPage() = default;

LightingPage::Page CSubMonitorProcess::CSubMonitorLightingPage::GetPage() const {
    // Without a selected tab the page counts as Lighting.
    return static_cast<Page>(m_tabs->GetValue().value_or(Lighting));
}

void CSubMonitorProcess::CSubMonitorLightingPage::DisableTouch() {
    m_tabs->SetEnabled(false);
    for (const auto& slider : m_sliders)
        slider->SetEnabled(false);
}

void CSubMonitorProcess::CSubMonitorLightingPage::FollowStoredOptions() {
    for (const int index : kSyncOrder) {
        CMCTouchSlider& slider = *m_sliders[index];
        const int value = ToValue(gamedata::GetPlayerParam(gamedata::Param::LedBrightness[kSliderRows[index].option]));
        // Equal values stop here, so the change notice goes out only for an option that differs
        // from its slider.
        if (value == slider.GetValue())
            continue;
        slider.SetValue(value);
        slider.UpdateBar();
        slider.NotifyChange();
    }
}

void CSubMonitorProcess::CSubMonitorLightingPage::Update() {
    RunTransitions();
    // Comes before the ten-key check, so a touched ten-key blocks the sliders but not the stored
    // options.
    FollowStoredOptions();
    if (m_frame.GetTenKey().IsTouched())
        return;
    m_tabs->UpdateTouches();
    for (const auto& slider : m_sliders)
        slider->Update();
}

void CSubMonitorProcess::CSubMonitorLightingPage::PlayIn() {
    // OnShowStart runs on the first transition step, after the layer was started and moved to its
    // "in" label.
    PlayInLabels("in", "in_end", [this] { OnShowStart(); });
}

void CSubMonitorProcess::CSubMonitorLightingPage::OnShowStart() {
    m_tabs->SetEnabled(true);
    for (const auto& slider : m_sliders)
        slider->SetEnabled(true);
    // Puts the selection back on this page's own tab, so GetPage does not report a choice left
    // from an earlier visit.
    m_tabs->Select(Lighting);
    m_tabs->ApplyLabels();
    // Notifies even for unchanged values: starting the layer reset its clips, and the pictures and
    // bars have to be set again.
    for (const auto& slider : m_sliders) {
        slider->NotifyChange();
        slider->UpdateBar();
    }
    scene::PlaySubMonitorSound(Sound::Bank::Decide, kShownSound);
}

void CSubMonitorProcess::CSubMonitorLightingPage::PlayOut() {
    // Disables touch now, not at the end of the animation, so that no slider moves while the page
    // leaves.
    DisableTouch();
    PlayOutLabels("out", "out_end", [] { scene::PlaySubMonitorSound(Sound::Bank::Decide, kHiddenSound); });
}

void CSubMonitorProcess::CSubMonitorLightingPage::HideImmediately() {
    DisableTouch();
    CLayerComponent::HideImmediately();
}

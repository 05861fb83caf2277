/*
 * Runs the settings page: shows and hides it, keeps its controls in step with the player's
 * records, takes touches and draws the numbers. Update handles transitions and records first, then
 * the parts derived from them, and touches last. Lists come before switches, because a touch in a
 * list's panel must not reach what lies behind it. Sliders change by the same sequence whether an
 * arrow or a caller moves them: value, bar, notification. Draw puts styled text in place of clips,
 * and PrepareGlyphs readies the characters for it.
 */
#include "scene/sub_monitor/setting/setting_page.h"

#include <array>
#include <cstdio>

#include "gamedata/player/player_info.h"
#include "gamedata/rules/play_options.h"
#include "platform/frame_pacer.h"
#include "qz2d/text/font_ex.h"
#include "qzio/hub/device_hub.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "sound/banks/bank_ids.h"

using namespace scene;

namespace {

// This and the next sound are numbers in the Decide bank, the two after them in the Short bank.
constexpr int kShownSound = 2;
constexpr int kHiddenSound = 3;
constexpr int kTapSound = 4;
constexpr int kRepeatSound = 7;
/// The wait before an arrow repeats, and the time between repeats, as divisors of the rate in millihertz.
constexpr std::uint32_t kRepeatDelayDivisor = 2000;
constexpr std::uint32_t kRepeatPeriodDivisor = 20000;
constexpr int kLinkKindRuvo = 3;
// Lane speeds are in hundredths, so this is 1.00.
constexpr int kLeastLaneSpeed = 100;
constexpr char kTextStyle[] = "[f:11][ol:1][olc:222][sz:54]";
constexpr char kLaneSpeedFixBar[] = "lanespeed_all_usr/lanespeed_slider_usr/opsion_slider_fixbar_usr";
constexpr char kEarlyColourClip[] = "option_early_late_color_base_usr/option_early_late_color_usr/color_early_usr";
constexpr char kLateColourClip[] = "option_early_late_color_base_usr/option_early_late_color_usr/color_late_usr";
/// Room for a text of the page with its style.
constexpr std::size_t kTextRoom = 64;

using PageText = std::array<char, kTextRoom>;

/// A judgement offset as the page shows it: signed, in milliseconds or in steps.
/// Every character that FormatOffsetText and FormatLaneSpeedText write after the style.
constexpr std::string_view kEveryCharacter = "+-0123456789.ms";

// A plus is written for positive values only; the minus comes from the number itself, and 0 has no
// sign. After the style, 5 in milliseconds reads "+5ms" and -3 in steps reads "-3".
PageText FormatOffsetText(int value, bool milliseconds) {
    PageText text{};
    std::snprintf(text.data(), text.size(), "%s%s%d%s", kTextStyle, value > 0 ? "+" : "", value,
                  milliseconds ? "ms" : "");
    return text;
}

// Hundredths become two decimals, so 650 reads "6.50". For 0 just the style is left, which shows
// no digits.
PageText FormatLaneSpeedText(int speed) {
    PageText text{};
    if (speed == 0)
        std::snprintf(text.data(), text.size(), "%s", kTextStyle);
    else
        std::snprintf(text.data(), text.size(), "%s%d.%02d", kTextStyle, speed / 100, speed % 100);
    return text;
}

}  // namespace

std::string FormatLaneSpeed(int speed) {
    if (speed == 0)
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", speed / 100, speed % 100);
    return text;
}

CSubMonitorProcess::CSubMonitorSettingPageImpl::CSubMonitorSettingPageImpl(const CCommonFrame& frame)
    : CLayerComponent(SubMonitorPackage::kPages, "page_option", kPagePriority), m_frame(frame) {
    // Must come first: DisableAllTouch goes through the controls without checking that they exist.
    BuildControls();
    DisableAllTouch();
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        // The two timing sliders have no stored value to mark, so their marker stays hidden;
        // UpdateFixBar drives that of the lane speed.
        layer->SetClipVisible("judge_sound_all_usr/judge_sound_slider_usr/opsion_slider_fixbar_usr", false);
        layer->SetClipVisible("judge_draw_all_usr/judge_draw_slider_usr/opsion_slider_fixbar_usr", false);
    }
    ApplyEntryTextures();
}

CSubMonitorProcess::CSubMonitorSettingPageImpl::~CSubMonitorSettingPageImpl() = default;

std::int32_t CSubMonitorProcess::CSubMonitorSettingPageImpl::GetLaneSpeed() const {
    return m_sliders[LaneSpeed]->GetValue();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::SetLaneSpeed(std::int32_t speed) {
    CMCTouchSlider& slider = *m_sliders[LaneSpeed];
    // The value goes first, so that the bar and whoever is notified find the new one.
    slider.SetValue(speed);
    slider.UpdateBar();
    slider.NotifyChange();
}

bool CSubMonitorProcess::CSubMonitorSettingPageImpl::IsLanePreviewOn() const {
    return m_lanePreview->IsSelected();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::SetLanePreviewOn(bool on) {
    m_lanePreview->SetSelected(on);
}

// Allowed alone is not enough: DisableAllTouch hides the preview without taking the permission
// away, and it is then unavailable.
bool CSubMonitorProcess::CSubMonitorSettingPageImpl::IsLanePreviewAvailable() const {
    return m_lanePreview->IsShown() && m_lanePreview->IsAllowed();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::SetLanePreviewEnabled(bool enabled) {
    m_lanePreview->SetAllowed(enabled);
    // Withdrawing the permission also switches the preview off, and granting it again does not
    // switch it back on.
    if (!enabled)
        SetLanePreviewOn(false);
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::PrepareGlyphs() {
    // The style is part of the request, so the glyphs are prepared in the form that is drawn. A
    // formatter that writes a new character needs it added to kEveryCharacter.
    FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareGlyphs(std::string(kTextStyle).append(kEveryCharacter));
}

// The lane speed is notified like any other change. The preview stays barred until
// SetLanePreviewEnabled or SetSelectionActive allows it again.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::Reset() {
    SetLaneSpeed(kLeastLaneSpeed);
    SetLanePreviewOn(false);
    SetLanePreviewEnabled(false);
}

int CSubMonitorProcess::CSubMonitorSettingPageImpl::GetSelectedTab() const {
    return m_tabs->GetValue().value_or(0);
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::PlayInForContext(int context) {
    // The callback holds its own copy of the context, so OnShowStart gets the one from this call.
    PlayInLabels("in", "in_end", [this, context] { OnShowStart(context); });
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        // The picture is chosen anew at each showing; any relation other than kLinkKindRuvo gets
        // the second one.
        if (QZ2D::CMovieClip* link = layer->GetMovieClip("option_ostavel_base_usr/option_ostavel_usr/link_usr"))
            link->SetTextureByName(gamedata::GetPlayerInfo().cloudRelation == kLinkKindRuvo ? "ruvorendo"
                                                                                            : "ostavelrendo");
    }
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::OnShowStart(int context) {
    // Comes before the looks are applied, so that they show the controls as this context leaves
    // them.
    ApplyContext(context);
    m_tabs->Select(0);
    m_tabs->ApplyLabels();
    // A list left open when the page went away starts closed again.
    for (const auto& pullDown : m_pullDowns)
        pullDown->Reset();
    for (const auto& control : m_switches)
        control->ApplyLook();
    m_fix->ApplySelectionLook();
    m_lanePreview->ApplySelectionLook();
    for (const auto& slider : m_sliders)
        slider->UpdateBar();
    PlaySubMonitorSound(Sound::Bank::Decide, kShownSound);
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::PlayOut() {
    // Touch ends before the animation starts, so a page on its way out takes no more changes.
    DisableAllTouch();
    PlayOutLabels("out", "out_end", [] { PlaySubMonitorSound(Sound::Bank::Decide, kHiddenSound); });
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::HideImmediately() {
    DisableAllTouch();
    CLayerComponent::HideImmediately();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::DisableAllTouch() {
    m_tabs->SetEnabled(false);
    for (const auto& pullDown : m_pullDowns)
        pullDown->UpdateTouchEnable(false);
    for (const auto& control : m_switches)
        control->DisableTouch();
    m_headphone->SetTouchEnabled(false);
    for (int i = 0; i < kSliderCount; ++i) {
        m_sliders[i]->SetEnabled(false);
        for (const auto& arrow : m_arrows[i])
            arrow->SetEnabled(false);
    }
    m_fix->SetEnabled(false);
    // Hidden rather than just disabled: its touch follows from shown and allowed, so a later
    // SetAllowed(true) would otherwise turn it on again.
    m_lanePreview->SetShown(false);
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::Update() {
    RunTransitions();
    FollowRecords();
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        // The switch exchanges the two colours: off, the early clip gets the second and the late
        // clip the first.
        const bool switched = m_switches[EarlyLateColour]->IsOn();
        const QZ2D::ColorF early{0, 0.5f, 1.0f, 1};
        const QZ2D::ColorF late{1.0f, 0, 0.5f, 1};
        if (QZ2D::CMovieClip* clip = layer->GetMovieClip(kEarlyColourClip))
            clip->SetColorRGBA(switched ? early : late);
        if (QZ2D::CMovieClip* clip = layer->GetMovieClip(kLateColourClip))
            clip->SetColorRGBA(switched ? late : early);
    }
    ApplyOffsetRange(DrawOffset);
    ApplyOffsetRange(SoundOffset);
    // The button's selection is derived each frame, so moving the lane speed off the stored value
    // clears it and coming back sets it.
    m_fix->SetSelected(GetLaneSpeed() == GetPlayOptionHiSpeed());
    UpdateFixBar();
    // A touched ten-key pad holds back more than touches: the lists' animations and the preview's
    // fade are also run from UpdateTouches and pause meanwhile.
    if (m_frame.GetTenKey().IsTouched())
        return;
    UpdateTouches();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::UpdateFixBar() {
    QZ2D::CLayerBase* layer = GetLayer();
    QZ2D::CMovieClip* bar = layer ? layer->GetMovieClip(kLaneSpeedFixBar) : nullptr;
    if (!bar)
        return;
    // A stored 0 means that there is no value to mark, and the marker is hidden.
    const int stored = GetPlayOptionHiSpeed();
    bar->SetVisible(stored != 0);
    if (stored != 0)
        bar->SetFrame(GetRangeFrame(*bar, stored, m_sliders[LaneSpeed]->GetRange(), true), false, false);
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::UpdateTouches() {
    m_tabs->UpdateTouches();

    // The touches are read in place, the manager locked only while a list looks at them.
    bool blocked = false;
    for (const auto& pullDown : m_pullDowns) {
        pullDown->Update(blocked);
        // The order of the array decides who gets the touch: with a finger in the panel of list 2,
        // lists 0 to 2 have been updated normally, and 3 to 8 are blocked along with the switches.
        // Once blocked, no further panel is looked at.
        blocked = blocked || pullDown->IsTouchInPanel(IO::GetDeviceHub().GetTouchManager().LockTouches());
    }
    if (!blocked) {
        // Switches are named one by one, so a new one takes no touch until it is added here.
        for (const Switch index : {SystemVoice, HalvorinEffect, SCritical, LinkedService, EarlyLateColour, ScoreStyle,
                                   Rank, DrawMilliseconds, SoundMilliseconds})
            m_switches[index]->GetToggle().Update();
    }
    m_headphone->Update();
    for (const auto& slider : m_sliders)
        slider->Update();
    UpdateArrows();
    m_fix->Update();
    m_lanePreview->Update();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::UpdateArrows() {
    const std::uint32_t rate = GetDisplayRefreshRate().Rate();
    // At 60 Hz the rate is 60000, so the delay is 30 frames and the period 3: repeats fall on
    // frames 30, 33, 36 and so on.
    const int delay = static_cast<int>(rate / kRepeatDelayDivisor);
    const int period = static_cast<int>(rate / kRepeatPeriodDivisor);
    for (int i = 0; i < kSliderCount; ++i) {
        for (int side = 0; side < 2; ++side) {
            CMCTouchButton& arrow = *m_arrows[i][side];
            arrow.Update();
            const int held = arrow.GetPressFrames();
            // Repeats fall on multiples of the period, not on the delay itself: at 144 Hz, with 72
            // and 7, the first comes at frame 77. Below 20 Hz the period is 0, and the check keeps
            // the remainder from dividing by it.
            if (arrow.GetState() == CTouchManager::State::HeldInside && held >= delay && period > 0 &&
                held % period == 0)
                PressArrow(static_cast<Slider>(i), side == 0 ? -1 : 1, arrow);
        }
    }
}

// Serves repeats and single presses alike and tells them apart by the time pressed. Below the
// delay a press moves one step with the tap sound; from the delay on, a held arrow moves one step
// with the repeat sound.
void CSubMonitorProcess::CSubMonitorSettingPageImpl::PressArrow(Slider slider, int sign, const CTouchManager& button) {
    const int delay = static_cast<int>(GetDisplayRefreshRate().Rate() / kRepeatDelayDivisor);
    if (button.GetPressFrames() >= delay) {
        const CTouchManager::State state = button.GetState();
        // Relies on the order of the enum: the states from Touched to HeldOutside must be those
        // with the finger still down.
        const bool held = state >= CTouchManager::State::Touched && state <= CTouchManager::State::HeldOutside;
        PlaySubMonitorSound(Sound::Bank::Short, held ? kRepeatSound : kTapSound);
        // The release after a repeat adds nothing.
        if (!held)
            return;
    } else {
        PlaySubMonitorSound(Sound::Bank::Short, kTapSound);
    }
    CMCTouchSlider& bar = *m_sliders[slider];
    // One step is the smallest unit of the slider: a lane speed of 650 with plus is set to 651,
    // shown as "6.51".
    bar.SetValue(bar.GetValue() + sign);
    bar.UpdateBar();
    bar.NotifyChange();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::Draw() {
    m_headphone->Draw();
    DrawTexts();
}

void CSubMonitorProcess::CSubMonitorSettingPageImpl::DrawTexts() const {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || !layer->IsShown())
        return;
    // Texts are made from the sliders' present values in each frame, and each offset has its own
    // option that decides whether "ms" follows.
    const std::pair<const char*, PageText> texts[] = {
        {"judge_sound_all_usr/judge_sound_usr",
         FormatOffsetText(m_sliders[SoundOffset]->GetValue(), IsPlayOptionSwitch2On())},
        {"judge_draw_all_usr/judge_draw_usr",
         FormatOffsetText(m_sliders[DrawOffset]->GetValue(), IsPlayOptionSwitch1On())},
        {"lanespeed_all_usr/lanespeed_usr", FormatLaneSpeedText(GetLaneSpeed())},
    };
    FontSet& font = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    for (const auto& [clipPath, text] : texts) {
        QZ2D::CMovieClip* clip = layer->GetMovieClip(clipPath);
        if (!clip)
            continue;
        // The text takes the place of its clip.
        layer->HideClips(clipPath);
        const QZ2D::PointF position = clip->GetScreenPositionF();
        qz2d::TextOptions options{.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center};
        options.color = clip->GetScreenColor();
        font.DrawText(static_cast<float>(static_cast<int>(position.x + 0.5f)),
                      static_cast<float>(static_cast<int>(position.y + 0.5f)), kPagePriority, text.data(), options);
    }
}

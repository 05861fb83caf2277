/*
 * Runs the megamix stage's touch page: the battle sets its candidates, gear look and words, and
 * polls it for clicks. The page remembers the gear state and the valid candidates' keys, because
 * starting the layer resets the clips and PlayIn has to rebuild their looks. Update reads the
 * buttons before it advances the transition, the titles and the panels. PlayOut ends a showing and
 * forgets that state, while Park and Unpark only move and fade the layer so the state survives.
 */
#include "scene/sub_monitor/megamix_stage_page.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/view/hud/megamix_parts.h"
#include "qz2d/layers/shared_layer.h"
#include "qz2d/text/font_ex.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/sub_texts.h"
#include "sound/banks/bank_ids.h"

using namespace scene;

namespace {

constexpr int kStagePackage = 361;
constexpr int kTextSound = 4;
constexpr int kGearArmedSound = 9;
constexpr int kGearReadySound = 10;
constexpr const char* kJacketClips[] = {"mm_select_all_usr/jacket_01_usr", "mm_select_all_usr/jacket_02_usr",
                                        "mm_select_all_usr/jacket_03_usr", "mm_select_all_usr/jacket_04_usr"};
constexpr const char* kGearClip = "tarnweld_usr";
constexpr const char* kJacketsClip = "mm_select_all_usr";
/// Beyond the right and bottom edges of any screen.
constexpr QZ2D::Point kParkingPosition{3840, 2160};

// Gives 1 for a fade without frames, because Unpark also asks at calls == frames, where 0 / 0
// would otherwise be computed.
float Fraction(int calls, int frames) {
    return frames > 0 ? std::clamp(static_cast<float>(calls) / static_cast<float>(frames), 0.0f, 1.0f) : 1.0f;
}

}  // namespace

CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::CSubMonitorMegamixStageMainImpl(const CCommonFrame& frame)
    : CLayerComponent(kStagePackage, "page_megamix_stagemain", kPagePriority), m_frame(frame) {
    QZ2D::CLayerBase* layer = GetLayer();
    // The buttons get no functions of their own; clicks are found by polling IsClicked.
    const CMCTouchButton::Functions none{};
    // Jacket buttons take the indices from 0, so a jacket's index is also its button's index;
    // gear, select and mirror follow after kJackets.
    for (int i = 0; i < kJackets; ++i)
        m_buttons[static_cast<std::size_t>(i)] = std::make_unique<CMCTouchButton>(layer, kJacketClips[i], none);
    m_buttons[kGearButton] = std::make_unique<CMCTouchButton>(layer, "tarnweld_usr/button_usr", none);
    m_buttons[kSelectButton] = std::make_unique<CMCTouchButton>(layer, "bt_select_usr", none);
    m_buttons[kMirrorButton] = std::make_unique<CMCTouchButton>(layer, "bt_mirror_usr", none);
    // The panels share the page's layer, which outlives them.
    const Game::Field::SharedLayer shared(layer ? static_cast<QZ2D::CLayer*>(layer) : nullptr, [](QZ2D::CLayer*) {});
    for (std::size_t i = 0; i < kJackets; ++i) {
        m_panels[i] = std::make_unique<Panel>(shared, kJacketClips[i], kPagePriority, false,
                                              &FontEx::GetStaticFontSet(FontEx::Screen::Sub));
        m_panels[i]->Hide();
        m_titles[i] = MakeSubScreenText(layer, std::string(kJacketClips[i]) + "/title_usr", kPagePriority, true,
                                        TextAlign::kCentered, 0.0f, -2.0f);
    }
    m_selectText.Init(layer, "bt_select_usr/text_usr", "text_bt_sel_off");
    m_mirrorText.Init(layer, "bt_mirror_usr/text_usr", "text_mirror_non");
}

CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::~CSubMonitorMegamixStageMainImpl() = default;

bool CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::IsClicked(int button) const {
    // A button that was not updated this frame still holds the state of an earlier one.
    return m_buttonsUpdated &&
           m_buttons[static_cast<std::size_t>(button)]->GetState() == CTouchManager::State::ReleasedInside;
}

bool CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::IsJacketClicked(int index) const {
    return index >= 0 && index < kJackets && IsClicked(index);
}

CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Panel*
CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::FindPanel(int index) const {
    // An index out of range gives null, and the jacket calls that use this then do nothing.
    return index >= 0 && index < kJackets ? m_panels[static_cast<std::size_t>(index)].get() : nullptr;
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::SetGearState(Gear state) {
    QZ2D::CLayerBase* layer = GetLayer();
    // The previous state picks the label: Armed to Ready plays "oshiteru_to_oseru" with a sound,
    // while Locked to Ready plays "oseru_in" silently.
    const bool wasArmed = m_gear == Gear::Armed;
    CMCTouchButton& button = *m_buttons[kGearButton];
    const char* label = nullptr;
    switch (state) {
        case Gear::Locked:
            label = wasArmed ? "oshiteru_to_osenai" : "osenai_in";
            button.Reset();
            button.SetEnabled(false);
            break;
        case Gear::Ready:
            label = wasArmed ? "oshiteru_to_oseru" : "oseru_in";
            button.SetEnabled(true);
            if (wasArmed)
                PlaySubMonitorSound(Sound::Bank::Short, kGearReadySound);
            break;
        case Gear::Armed:
            label = "oshiteru_in";
            button.SetEnabled(true);
            PlaySubMonitorSound(Sound::Bank::Short, kGearArmedSound);
            break;
        // An unknown state leaves m_gear as it was and keeps the null label from reaching the
        // clip.
        default: return;
    }
    if (layer)
        if (QZ2D::CMovieClip* gear = layer->GetMovieClip(kGearClip))
            gear->SetFrameLabel(label, false, true);
    // Recorded even when there is no layer or clip, so GetGearState answers the same either way.
    m_gear = state;
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::SetSelectText(bool on, bool withSound) {
    m_selectText.SetTextureName(on ? "text_bt_sel_on" : "text_bt_sel_off");
    if (withSound)
        PlaySubMonitorSound(Sound::Bank::Short, kTextSound);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::SetMirrorText(Mirror mode, bool withSound) {
    m_mirrorText.SetTextureName(mode == Mirror::On    ? "text_mirror_on"
                                : mode == Mirror::Off ? "text_mirror_off"
                                                      : "text_mirror_non");
    if (withSound)
        PlaySubMonitorSound(Sound::Bank::Short, kTextSound);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::ShowJackets() {
    m_jacketsShown = true;
    PlayJacketsIn();
    for (int i = 0; i < kJackets; ++i)
        m_buttons[static_cast<std::size_t>(i)]->SetEnabled(true);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::PlayJacketsIn() {
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetClipLabel(kJacketsClip, "in", true);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::RestoreJackets() {
    // Hidden jackets stay hidden: their keys may still be held after HideJackets, but only
    // ShowJackets makes them count again.
    if (!m_jacketsShown)
        return;
    PlayJacketsIn();
    for (std::size_t i = 0; i < kJackets; ++i) {
        if (!m_jacketKeys[i])
            continue;
        // Read before Show, which sets the panel up anew; the Tap below then brings a selection
        // back.
        const Panel::State was = m_panels[i]->GetState();
        m_panels[i]->Show(*m_jacketKeys[i], true);
        if (was == Panel::State::Selected || was == Panel::State::SelectedTwice)
            m_panels[i]->Tap();
    }
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::HideJackets() {
    // Keeps the keys and the panels, unlike HidePanels, and only plays the clip out and turns off
    // the buttons.
    m_jacketsShown = false;
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetClipLabel(kJacketsClip, "out", true);
    for (int i = 0; i < kJackets; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->Reset();
        m_buttons[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::ShowJacket(int index, std::uint32_t musicId,
                                                                     std::uint32_t chart, bool valid) {
    Panel* panel = FindPanel(index);
    if (!panel)
        return;
    // Only a valid candidate is remembered. An invalid one empties its slot, so RestoreJackets
    // passes over it.
    m_jacketKeys[static_cast<std::size_t>(index)] =
        valid ? std::optional(Game::Hud::MegamixMusicKey{musicId, chart}) : std::nullopt;
    panel->Show({musicId, chart}, valid);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::TapJacket(int index) {
    if (Panel* panel = FindPanel(index))
        panel->Tap();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::DeselectJacket(int index) {
    if (Panel* panel = FindPanel(index))
        panel->Deselect();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::LaunchJacket(int index) {
    if (Panel* panel = FindPanel(index))
        panel->Launch();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::SetJacketTitle(int index, std::uint32_t musicId,
                                                                         std::uint32_t chart) {
    if (index < 0 || index >= kJackets)
        return;
    CULKazariFontMcOff& title = *m_titles[static_cast<std::size_t>(index)];
    const std::optional<std::string> text = Game::Hud::MegamixJacketTitle({musicId, chart});
    // Without a title text the field is hidden, so the previous candidate's title does not stay on
    // show.
    title.SetVisible(text.has_value());
    if (text)
        title.SetText(*text);
}

// Forgets the candidates for good: with the keys gone, a later PlayIn has nothing to restore until
// the battle gives new ones.
void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::HidePanels() {
    m_jacketsShown = false;
    m_jacketKeys = {};
    for (std::size_t i = 0; i < kJackets; ++i) {
        m_panels[i]->Hide();
        m_titles[i]->SetVisible(false);
    }
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Clear() {
    // Sets the state without touching the clip or playing a sound; the look follows when PlayIn
    // applies m_gear.
    m_gear = Gear::Locked;
    HidePanels();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Update() {
    // Kept for IsClicked, so that a touched ten-key suppresses clicks in this frame.
    m_buttonsUpdated = !m_frame.GetTenKey().IsTouched();
    if (m_buttonsUpdated) {
        for (const auto& button : m_buttons)
            button->Update();
    }
    RunTransitions();
    // Titles and panels go on even while the ten-key is touched.
    for (std::size_t i = 0; i < kJackets; ++i) {
        m_titles[i]->Update();
        m_panels[i]->Update();
    }
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Draw() {
    for (std::size_t i = 0; i < kJackets; ++i) {
        m_titles[i]->Draw();
        m_panels[i]->Draw();
    }
    m_selectText.Update();
    m_mirrorText.Update();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::PlayIn() {
    // Runs as the start callback, after StartLayer has reset the clips; restoring them any earlier
    // would be undone.
    FadeIn(GetQuickPageFadeFrames(), [this] {
        RestoreJackets();
        // Brings the layer home, in case it was still at the parking position.
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPosition(0, 0);
        // Passes the state it already has, to replay its look: Locked gives "osenai_in" and Ready
        // "oseru_in", while Armed gives "oshiteru_in" with its sound.
        SetGearState(m_gear);
    });
    // The other buttons are left to their own calls: ShowJackets enables the jackets and
    // SetGearState the gear.
    m_buttons[kSelectButton]->SetEnabled(true);
    m_buttons[kMirrorButton]->SetEnabled(true);
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::PlayOut() {
    // The position is reset once the layer is stopped. A page that was put aside would otherwise
    // stay displaced, and IsHidden, which asks for x = 0, would not become true.
    FadeOut(GetQuickPageFadeFrames(), {}, [this] {
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPosition(0, 0);
    });
    // From here on the work is done at once, not at the fade's end: clicks stop and the candidates
    // vanish while the rest still fades.
    m_gear = Gear::Locked;
    for (const auto& button : m_buttons) {
        button->Reset();
        button->SetEnabled(false);
    }
    HidePanels();
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Park() {
    SetTransition([frames = GetQuickPageFadeFrames()](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        if (calls < frames) {
            if (layer)
                layer->SetColorMul(1 - Fraction(calls, frames), 1, 1, 1);
            return false;
        }
        // Without a layer there is no position to displace, so the component is simply marked
        // hidden.
        if (!layer) {
            self.StopLayer();
            return true;
        }
        // Hides the layer without StopLayer, as a later StartLayer would reset the clips that
        // parking has to preserve.
        layer->SetVisible(false);
        // The x of 3840 is what tells IsHiddenDisplaced from IsHiddenAtHome.
        layer->SetPosition(kParkingPosition);
        return true;
    });
}

void CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::Unpark() {
    SetTransition([frames = GetQuickPageFadeFrames()](CLayerComponent& self, int calls) {
        QZ2D::CLayerBase* layer = self.GetLayer();
        if (!layer)
            return true;
        // Only the first step moves and shows the layer; StartLayer is avoided so that the clips
        // keep their frames.
        if (calls == 0) {
            layer->SetPosition(0, 0);
            layer->SetVisible(true);
        }
        // Set before the end test, so the last step leaves full strength: with 7 frames, call 7
        // gives 7 / 7 = 1 and then ends.
        layer->SetColorMul(Fraction(calls, frames), 1, 1, 1);
        return calls >= frames;
    });
}

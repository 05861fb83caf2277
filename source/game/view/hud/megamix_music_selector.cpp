/*
 * Shows the candidates for the next piece on one layer and mirrors each action to the touch
 * screen's page, when there is one. Show fills the panels, Select marks one and clears the others,
 * and Close sends the selected one off, picking the first if there is none. Every panel keeps its
 * own state, which decides whether a tap, deselection or launch has any effect, so the selector
 * can call them on all panels alike. Update then refreshes jackets and levels each frame.
 */
#include "game/view/hud/megamix_music_selector.h"

#include <optional>

#include "framework/sub_monitor.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace Game::Hud {
namespace {

constexpr int kCursorSound = 0;
// One clip for each of the kPanelCount panels; the loops index m_panels up to that count, so the
// two must stay equal.
constexpr const char* kPanelClips[] = {"mm_jk01_usr", "mm_jk02_usr", "mm_jk03_usr", "mm_jk04_usr"};
/// What the touch screen shows for a jacket without a music.
constexpr std::uint32_t kNoMusic = 0xFFFFFFFF;
constexpr std::uint32_t kNoChart = 6;

// Gives null when there is no sub monitor, so callers test the result and carry on with the main
// screen alone.
framework::ISubMonitorMegamixStagePage* FindPage() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return subMonitor ? subMonitor->GetMegamixStagePage() : nullptr;
}

}  // namespace

HudMegamixMusicSelector::MusicSelectorPanel::MusicSelectorPanel(SharedLayer layer, std::string clipPath,
                                                                std::uint32_t textPriority, bool swapSymbol,
                                                                FontSet* font)
    : m_layer(std::move(layer)), m_clipPath(std::move(clipPath)) {
    // The panel's symbol is set before anything inside it, since level_usr is looked up as a child
    // of this clip.
    if (swapSymbol)
        GraphicUtility::SetClipSymbol(m_layer.get(), m_clipPath, kMegamixPackage, "mm_jk_select");
    if (m_layer->GetMovieClip(m_clipPath))
        GraphicUtility::SetClipSymbol(m_layer.get(), m_clipPath + "/level_usr", assets::kLevelPlatePackage,
                                      "level_small");
    BindText(m_level, *m_layer, m_clipPath + "/level_usr/num_usr", textPriority, {0, -3});
    // Set after BindText, so that the given font set is the one that stays.
    if (font)
        m_level.SetFont(*font);
    SetMegamixLevelText(m_level, 0);
}

void HudMegamixMusicSelector::MusicSelectorPanel::PlayFrom(std::string_view label) {
    PlayClipFrom(*m_layer, m_clipPath, label);
}

void HudMegamixMusicSelector::MusicSelectorPanel::Show(MegamixMusicKey key, bool valid) {
    if (!valid)
        return Hide();
    m_layer->SetClipVisible(m_clipPath, true);
    // Must come before ShowMegamixLevel, which hides the number again for a bridge.
    m_level.SetVisible(true);
    PlayFrom("jk_select_in");
    ShowMegamixLevel(*m_layer, m_clipPath + "/level_usr/level_usr", m_level, key);
    m_jacket = MakeJacketSource(m_layer, key, m_clipPath + "/mm_jk_select_usr");
    m_state = State::Shown;
}

// Works from Shown alone, so a repeated tap on the selected panel does not restart its motion.
void HudMegamixMusicSelector::MusicSelectorPanel::Tap() {
    if (m_state != State::Shown)
        return;
    m_state = State::Selected;
    PlayFrom("jk_select_1tap");
}

// Each selected state has its own way back to Shown. A panel that is not selected returns early,
// which lets Select call this on all the others without disturbing them.
void HudMegamixMusicSelector::MusicSelectorPanel::Deselect() {
    if (m_state == State::Selected)
        PlayFrom("jk_select_1tap_cansel_deside");
    else if (m_state == State::SelectedTwice)
        PlayFrom("jk_select_2tap_cansel_deside");
    else
        return;
    m_state = State::Shown;
}

// Only a selected panel flies off and becomes Idle; for the rest this does nothing, and they go
// out with the layer's own select_out.
void HudMegamixMusicSelector::MusicSelectorPanel::Launch() {
    if (m_state == State::Selected)
        PlayFrom("jk_select_up");
    else if (m_state == State::SelectedTwice)
        PlayFrom("jk_select_twdup");
    else
        return;
    m_state = State::Idle;
}

void HudMegamixMusicSelector::MusicSelectorPanel::Hide() {
    m_layer->SetClipVisible(m_clipPath, false);
    m_level.SetVisible(false);
}

void HudMegamixMusicSelector::MusicSelectorPanel::Update() {
    // Empty until the first valid Show, and calling an empty std::function would throw.
    if (m_jacket)
        m_jacket();
    m_level.Update();
}

HudMegamixMusicSelector::HudMegamixMusicSelector(std::uint32_t priority)
    : m_layer(Field::MakeLayer(kMegamixPackage, "mm_select", priority)) {
    // Holds the layer at its start until Show sets the rate to 1.
    m_layer->SetPlayRate(0.0f);
    m_layer->Play(true);
    // All panels share this one layer and differ by their clip path.
    for (const char* clip : kPanelClips)
        m_panels.emplace_back(m_layer, clip, priority, true);
}

void HudMegamixMusicSelector::SetPriority(QZ2D::Priority priority) {
    m_layer->SetPriority(priority);
    // The level texts hold a priority of their own and would otherwise stay at the old one.
    for (MusicSelectorPanel& panel : m_panels)
        panel.SetTextPriority(priority);
}

void HudMegamixMusicSelector::Update() {
    for (MusicSelectorPanel& panel : m_panels)
        panel.Update();
}

void HudMegamixMusicSelector::Draw() {
    for (MusicSelectorPanel& panel : m_panels)
        panel.Draw();
}

void HudMegamixMusicSelector::PrepareGlyphs(std::span<const MegamixMusicKey> cards) {
    FontSet& touchScreen = FontEx::GetStaticFontSet(FontEx::Screen::Sub);
    for (const MegamixMusicKey key : cards) {
        // A card whose music is not found has no title and is skipped.
        if (const std::optional<std::string> title = MegamixJacketTitle(key))
            touchScreen.PrepareGlyphs(*title);
    }
    // The levels are drawn with a different font set on each screen, so both need the figures.
    PrepareMegamixLevelGlyphs(touchScreen);
    PrepareMegamixLevelGlyphs(FontEx::GetDefaultFont());
}

void HudMegamixMusicSelector::Show(const std::vector<MegamixMusicKey>& choices) {
    if (choices.empty())
        return;
    m_layer->SetPlayRate(1.0f);
    m_layer->Play(true);
    m_layer->SetFrameLabel("select_in", false, true);
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    if (page)
        page->ShowJackets();
    // Runs over all panels, not over the choices: with two choices, panels 2 and 3 are hidden and
    // their touch screen jackets cleared of a title. Choices past the fourth are ignored.
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        const bool valid = i < choices.size();
        const MegamixMusicKey key = valid ? choices[i] : MegamixMusicKey{};
        m_panels[i].Show(key, valid);
        if (!page)
            continue;
        const auto jacket = static_cast<int>(i);
        page->ShowJacket(jacket, key.musicId, key.difficulty, valid);
        page->SetJacketTitle(jacket, valid ? key.musicId : kNoMusic, valid ? key.difficulty : kNoChart);
    }
    m_shown = true;
}

void HudMegamixMusicSelector::Select(std::uint32_t index) {
    // The layer jumps to select_deside only if it is not past it yet; a later change of selection
    // leaves the layer running and plays the sound instead.
    if (m_layer->IsPastLabel("select_deside"))
        CtrlSound::Play(Sound::Bank::Decide, kCursorSound);
    else
        m_layer->SetFrameLabel("select_deside", false, true);
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        const auto jacket = static_cast<int>(i);
        // An index beyond the last panel matches none, so it deselects everything.
        if (i == index) {
            m_panels[i].Tap();
            if (page)
                page->TapJacket(jacket);
        } else {
            m_panels[i].Deselect();
            if (page)
                page->DeselectJacket(jacket);
        }
    }
}

void HudMegamixMusicSelector::Close() {
    // Makes a second Close, or one without a Show before it, do nothing.
    if (!m_shown)
        return;
    const bool anySelected = std::ranges::any_of(m_panels, [](const MusicSelectorPanel& panel) {
        return panel.GetState() == MusicSelectorPanel::State::Selected ||
               panel.GetState() == MusicSelectorPanel::State::SelectedTwice;
    });
    // Has to happen before the launches below, because Launch passes over a panel that is not
    // selected. Select may also move the layer to select_deside, so select_out is set after it.
    if (!anySelected)
        Select(0);
    m_layer->SetFrameLabel("select_out", false, true);
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    if (page)
        page->HideJackets();
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        m_panels[i].Launch();
        if (page)
            page->LaunchJacket(static_cast<int>(i));
    }
    m_shown = false;
}

}  // namespace Game::Hud

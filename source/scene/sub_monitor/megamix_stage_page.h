#pragma once

#include <array>
#include <memory>
#include <optional>

#include "game/view/hud/megamix_music_selector.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "scene/sub_monitor/layer_component.h"
#include "ui/touch/touch_button.h"

/// The touch screen of a megamix battle's stage: the four candidates of the next piece, which mirror the main
/// screen's, the select-mode and mirror buttons with their words, and the kastro button with its three looks.
class CSubMonitorProcess::CSubMonitorMegamixStageMainImpl final : public framework::ISubMonitorMegamixStagePage,
                                                                  public CLayerComponent {
public:
    explicit CSubMonitorMegamixStageMainImpl(const CCommonFrame& frame);
    ~CSubMonitorMegamixStageMainImpl() override;

    bool IsJacketClicked(int index) const override;
    bool IsGearClicked() const override { return IsClicked(kGearButton); }
    bool IsSelectClicked() const override { return IsClicked(kSelectButton); }
    bool IsMirrorClicked() const override { return IsClicked(kMirrorButton); }
    void SetGearState(Gear state) override;
    Gear GetGearState() const override { return m_gear; }
    void SetSelectText(bool on, bool withSound) override;
    void SetMirrorText(Mirror mode, bool withSound) override;
    void ShowJackets() override;
    void HideJackets() override;
    void ShowJacket(int index, std::uint32_t musicId, std::uint32_t chart, bool valid) override;
    void TapJacket(int index) override;
    void DeselectJacket(int index) override;
    void LaunchJacket(int index) override;
    void SetJacketTitle(int index, std::uint32_t musicId, std::uint32_t chart) override;
    void Clear() override;

    void Update() override;
    void Draw() override;
    void PlayIn() override;
    void PlayOut() override;
    bool IsHidden() const override { return IsHiddenAtHome(); }

    /// Fades the page out and puts it aside, off the screen, with its candidates, kastro button and words as they
    /// are, so that the option pages can show while the battle goes on; done when `IsHiddenDisplaced`.
    void Park();
    /// Brings a page that was put aside, or one still shown, back to its place and fades it in.
    void Unpark();

private:
    using Panel = Game::Hud::HudMegamixMusicSelector::MusicSelectorPanel;
    static constexpr int kGearButton = kJackets;
    static constexpr int kSelectButton = kJackets + 1;
    static constexpr int kMirrorButton = kJackets + 2;
    static constexpr int kButtonCount = kJackets + 3;

    bool IsClicked(int button) const;
    Panel* FindPanel(int index) const;
    void HidePanels();
    void PlayJacketsIn();
    /// Starting the layer puts every clip back to its first frame: candidates that the battle gave the page before
    /// it played in are shown again, as they were.
    void RestoreJackets();

    const CCommonFrame& m_frame;
    std::array<std::unique_ptr<CMCTouchButton>, kButtonCount> m_buttons;
    std::array<std::unique_ptr<Panel>, kJackets> m_panels;
    std::array<std::unique_ptr<CULKazariFontMcOff>, kJackets> m_titles;
    std::array<std::optional<Game::Hud::MegamixMusicKey>, kJackets> m_jacketKeys;
    bool m_jacketsShown = false;
    Gear m_gear = Gear::Locked;
    bool m_buttonsUpdated = false;
    CULTexture m_selectText;
    CULTexture m_mirrorText;
};

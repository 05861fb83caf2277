#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "ui/profile/skill_panel.h"

class AppealCardView;
class VemTextureEx;
class CArenaRankIconComponent;
class CKelvanceComponent;
class EffectVisualizer;

/// The player's card as the service knows it: name, title, location, currencies, rating, arena rank, skill level,
/// navigator, appeal card, radar, pass and pro-league banner. Card entry and the result screens show it.
class PlayerDataPanel {
public:
    PlayerDataPanel();
    ~PlayerDataPanel();
    PlayerDataPanel(const PlayerDataPanel&) = delete;
    PlayerDataPanel& operator=(const PlayerDataPanel&) = delete;

    bool Create(QZ2D::Priority priority);
    /// From any thread, once the panel's package is loaded: offers the texture of the radar that the next panel makes
    /// (`EffectVisualizer::OfferHexagonTexture`), on a layer of that package made for it.
    static void OfferRadarTexture();
    void Release();
    void Update();
    void Draw();
    /// Fills everything from the player's records; the two currencies are given.
    void SetData(std::int64_t blockCount, std::int64_t arenaPoints);

    /// Null before Create.
    QZ2D::CLayerBase* GetLayer() const { return m_layers.GetLayer(0); }
    /// For the window that shows it: the pass's time stays hidden until it asks.
    CULKazariFont* GetPassTimeText();
    /// For an owner that shows the two currencies with numbers of its own.
    void HideCurrencyTexts();
    /// What is left out stays; nothing without the skill panel.
    void SetSkillPlate(const CSkillPanelComponent::Params& params);

private:
    enum Text { kName, kSubName, kLocation, kBlocks, kArenaPoints, kPassTime, kTextCount };

    void SetTitle();
    void SetLocation();
    void SetSkill();
    void SetCrew();
    void SetArenaPoints(std::int64_t arenaPoints);
    void SetPass();
    void SetProLeague();

    CLayerSet m_layers;
    QZ2D::Priority m_priority = 0;
    std::unique_ptr<CULKazariFont> m_texts[kTextCount];
    std::shared_ptr<CKelvanceComponent> m_kelvance;
    std::shared_ptr<CArenaRankIconComponent> m_arenaRank;
    std::shared_ptr<CSkillPanelComponent> m_skill;
    std::unique_ptr<AppealCardView> m_appealCard;
    std::shared_ptr<EffectVisualizer> m_radar;
    std::shared_ptr<VemTextureEx> m_crewIcon;
};

namespace ui {

/// The texture of a club's logo: none for an id outside 1 to 8.
std::optional<std::string_view> GetClubLogoTexture(std::uint32_t clubId);

}  // namespace ui

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/view/hud/panel_parts.h"
#include "game/view/hud/player_data.h"

namespace Game::Hud {

/// A player's panel in a megamix battle: the own one on the left (side 0), the rival's on the right (side 1).
class HudMegamixPlayerData final : public IHudPlayerData {
public:
    HudMegamixPlayerData(std::int32_t side, SharedLayer owner, std::string path, QZ2D::Priority first,
                         QZ2D::Priority second);

    void Update() override;
    void Draw() override;
    /// Drawn as it stands, whatever brackets it holds.
    void SetName(std::string_view name) override;
    /// The text that SetName gives the name's place, with its style.
    static std::string MakeNameText(std::string_view name);
    void SetAppealCard(std::uint16_t cardId) override;
    void SetRank(std::int32_t level, std::int32_t name, std::int32_t kind, std::int32_t medal) override;
    void SetKelvance(std::uint32_t value) override;
    /// From any thread: rasterises the figures of the rating as SetKelvance shows it.
    static void PrepareKelvanceGlyphs();
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view iconName) override;
    /// The icon that another panel shows already; null shows none.
    void SetCrewIcon(qz2d::VemTexturePtr icon);
    const qz2d::VemTexturePtr& GetCrewIcon() const { return m_crewIcon; }
    void SetScore(std::optional<std::int32_t> difference) override;
    void SetRanking(std::optional<std::int32_t> place) override { ShowRanking(m_root, place); }
    void SetTitle(std::uint32_t mask) override;
    void SetMessage(std::uint32_t index) override { m_balloons.ShowMessage(GetMessageCard(&m_card), index); }
    void UpdateMessage(ChatStampKey key) override { m_balloons.ShowStamp(key); }
    /// A team number outside 1 to 8 hides the logo.
    void SetLogoVisible(std::int32_t teamNumber, bool supporter) override;
    /// The kastro level spent on the turn, 0 to 3.
    void SetLevel(std::int32_t level);
    std::int32_t GetShownLevel() const { return m_level; }
    const std::string& GetScoreText() const { return m_differenceText.GetText(); }

private:
    PanelRoot m_root;
    std::string m_name;
    QZ2D::Priority m_first;
    CULKazariFontMcOff m_nameText;
    CULKazariFontMcOff m_differenceText;
    std::optional<CKelvanceComponent> m_rating;
    std::optional<CSkillPanelComponent> m_skill;
    AppealCardView m_card;
    PanelBalloons m_balloons;
    qz2d::VemTexturePtr m_crewIcon;
    std::int32_t m_level = 0;
};

}  // namespace Game::Hud

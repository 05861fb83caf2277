#pragma once

#include <cstdint>

#include "game/view/hud/panel_parts.h"
#include "game/view/hud/player_data.h"

namespace Game::Hud {

/// Which of the four places of the league layouts a panel takes.
enum class LeaguePanelSide : std::uint32_t { SingleLeft = 0, SingleRight = 1, TagLeft = 2, TagRight = 3 };

/// A player's panel in a pro-league match: name, EX score counting up, ranking, team logo, card, rating and crew.
class HudPlayerDataInXRG final : public IHudRivalDataInStageMain {
public:
    /// With `loadLayout` the panel's clip shows the layout of its side. Any side above 2 is TagRight.
    HudPlayerDataInXRG(LeaguePanelSide side, SharedLayer layer, std::string path, QZ2D::Priority priority,
                       bool loadLayout);

    void Update() override;
    void Draw() override;
    void SetName(std::string_view name) override;
    void SetAppealCard(std::uint16_t cardId) override;
    void SetKelvance(std::uint32_t value) override;
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view iconName) override;
    void SetScore(std::optional<std::int32_t> exScore) override { m_ex.target = exScore.value_or(0); }
    void SetRanking(std::optional<std::int32_t> place) override;
    void SetTitle(std::uint32_t mask) override;
    void SetMessage(std::uint32_t index) override { m_balloons.ShowMessage(GetMessageCard(&m_card), index); }
    void UpdateMessage(ChatStampKey key) override { m_balloons.ShowStamp(key); }
    void SetLogoVisible(std::int32_t teamNumber, bool supporter) override;
    void SetVisible(bool visible) override;

    std::int32_t GetShownExScore() const { return m_ex.shown; }

private:
    void CountUp();

    PanelRoot m_root;
    QZ2D::Priority m_priority;
    std::string m_name;
    RollingValue m_ex{-1, -1};
    std::optional<std::int64_t> m_lastUpdateMs;
    CULKazariFontMcOff m_nameText;
    CULKazariFontMcOff m_exText;
    std::optional<CKelvanceComponent> m_rating;
    AppealCardView m_card;
    qz2d::VemTexturePtr m_crewIcon;
    PanelBalloons m_balloons;
};

/// The logo of a league team, 1 to 8; empty for any other number.
std::string_view GetLeagueLogoName(std::int32_t teamNumber);
/// The title that the card's mask names, on the panel's "title_usr", for the player's name.
void ShowPlayerTitle(const PanelRoot& root, AppealCardView& card, std::uint32_t mask, const std::string& name);
/// A team's logo on "logo_usr", with the plate of its player or its supporter; any other number hides the logo.
void ShowTeamLogo(const PanelRoot& root, std::int32_t teamNumber, bool supporter);

}  // namespace Game::Hud

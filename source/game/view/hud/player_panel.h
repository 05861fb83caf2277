#pragma once

#include "game/view/hud/panel_parts.h"
#include "game/view/hud/player_data.h"
#include "ui/profile/arena_rank_icon.h"

// The players' panels during a track: the own one at the foot of the screen, and one on each monitor of the top
// frame for a rival.
namespace Game::Hud {

/// What both stage-main panels have.
class StageMainPanelParts {
public:
    struct Look {
        std::string_view symbol;
        QZ2D::PointF nameOffset;
        std::string_view crewClip;
        bool rival;
    };

    StageMainPanelParts(SharedLayer owner, std::string path, QZ2D::Priority first, QZ2D::Priority second, bool ownLayer,
                        const Look& look);

    void SetName(std::string_view name);
    void SetAppealCard(std::uint16_t cardId);
    void SetRank(const std::array<std::int32_t, 4>& values);
    void SetKelvance(std::uint32_t value);
    void SetCrew(qz2d::VemTexturePtr icon);
    void SetArenaRank(std::uint32_t rank) {
        m_arenaRank.SetRank(static_cast<int>(rank));
        m_hasArenaRank = rank != 0;
    }
    void SetTitle(std::uint32_t mask) { m_card.UpdateTitle(mask); }
    void SetMessage(std::uint32_t index) { m_balloons.ShowMessage(GetMessageCard(&m_card), index); }
    void UpdateMessage(ChatStampKey key) { m_balloons.ShowStamp(key); }

    /// The parts' step after the panel's own texts; `arenaShown` as the panel decides.
    void UpdateParts(bool arenaShown);
    void DrawParts();

    PanelRoot root;
    CULKazariFontMcOff nameText;

private:
    Look m_look;
    QZ2D::Priority m_first;
    QZ2D::Priority m_second;
    std::optional<CKelvanceComponent> m_rating;
    std::optional<CSkillPanelComponent> m_skill;
    AppealCardView m_card;
    PanelBalloons m_balloons;
    CArenaRankIconComponent m_arenaRank;
    qz2d::VemTexturePtr m_crewIcon;
    bool m_hasArenaRank = false;
};

/// The own card, and how the player stands against the target.
class HudMyPlayerDataInStageMain final : public IHudPlayerData {
public:
    HudMyPlayerDataInStageMain(SharedLayer owner, std::string path, QZ2D::Priority first, QZ2D::Priority second,
                               bool ownLayer);

    void Update() override;
    void Draw() override;
    void SetName(std::string_view name) override { m_parts.SetName(name); }
    void SetAppealCard(std::uint16_t cardId) override { m_parts.SetAppealCard(cardId); }
    void SetRank(std::int32_t level, std::int32_t name, std::int32_t kind, std::int32_t medal) override {
        m_parts.SetRank({level, name, kind, medal});
    }
    void SetKelvance(std::uint32_t value) override { m_parts.SetKelvance(value); }
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view iconName) override;
    void SetArenaRank(std::uint32_t rank) override { m_parts.SetArenaRank(rank); }
    void SetScore(std::optional<std::int32_t> difference) override;
    void SetRanking(std::optional<std::int32_t> place) override { ShowRanking(m_parts.root, place); }
    void SetTitle(std::uint32_t mask) override { m_parts.SetTitle(mask); }
    void SetMessage(std::uint32_t index) override { m_parts.SetMessage(index); }
    void UpdateMessage(ChatStampKey key) override { m_parts.UpdateMessage(key); }

private:
    StageMainPanelParts m_parts;
    CULKazariFontMcOff m_differenceText;
};

/// A rival's card: the score counts up on eight digits, the gauge follows each reported value.
class HudRivalDataInStageMain final : public IHudRivalDataInStageMain {
public:
    HudRivalDataInStageMain(SharedLayer owner, std::string path, QZ2D::Priority first, QZ2D::Priority second,
                            bool ownLayer);

    void Update() override;
    void Draw() override;
    void SetName(std::string_view name) override;
    void SetAppealCard(std::uint16_t cardId) override { m_parts.SetAppealCard(cardId); }
    void SetRank(std::int32_t level, std::int32_t name, std::int32_t kind, std::int32_t medal) override {
        m_parts.SetRank({level, name, kind, medal});
    }
    void SetKelvance(std::uint32_t value) override { m_parts.SetKelvance(value); }
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view iconName) override;
    void SetArenaRank(std::uint32_t rank) override { m_parts.SetArenaRank(rank); }
    void SetScore(std::optional<std::int32_t> score) override { m_score.target = score.value_or(0); }
    void SetRanking(std::optional<std::int32_t> place) override { ShowRanking(m_parts.root, place); }
    void SetGaugeType(std::uint32_t type) override;
    void SetGauge(float percent) override;
    void SetChartLevel(std::uint32_t difficultyType, std::uint32_t level) override;
    void SetTitle(std::uint32_t mask) override { m_parts.SetTitle(mask); }
    void SetMessage(std::uint32_t index) override { m_parts.SetMessage(index); }
    void UpdateMessage(ChatStampKey key) override { m_parts.UpdateMessage(key); }
    void SetVisible(bool visible) override;

    std::int32_t GetShownGauge() const { return m_gauge.shown; }
    std::int32_t GetShownScore() const { return m_score.shown; }
    const std::string& GetScoreText() const { return m_scoreText.GetText(); }

private:
    void Animate();

    StageMainPanelParts m_parts;
    RollingValue m_gauge;
    RollingValue m_score{-1, -1};
    CULKazariFontMcOff m_scoreText;
    LevelPlate m_level;
};

/// The rival gauge's look for a gauge type; a type without a look of its own has that of type 0.
const char* GetRivalGaugeSymbol(std::uint32_t type);
/// Eight digits with the leading zeros grey; a longer number in full.
std::string FormatRivalScore(std::int32_t score);

}  // namespace Game::Hud

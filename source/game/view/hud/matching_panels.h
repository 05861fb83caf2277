/*
 * Declares the two player cards of the matching wait, one for the own player and one for a rival.
 * MatchingPanelParts holds the texts, icons and balloons that both need, and the MatchingPanel
 * template implements the shared setters of either interface by passing them on to it. The two
 * final classes add their own Update() and Draw(), and the rival's also keeps a crew icon, a level
 * plate and its playing state. A Look carries what differs between the two cards into the common
 * constructor.
 */
#pragma once

#include "game/view/hud/panel_parts.h"
#include "game/view/hud/player_data.h"
#include "game/view/hud/roulette_text.h"
#include "ui/profile/arena_rank_icon.h"

// The players' cards of the matching wait. The names spin in; a rival's card slides in when the rival joins and out
// when the match is complete.
namespace Game::Hud {

/// What both cards have.
class MatchingPanelParts {
public:
    // Clip names, prefixes and offsets that set one card's appearance apart from the other's. The
    // views own no characters, so what they refer to has to outlive their use.
    struct Look {
        std::string_view symbol;
        std::string_view nameClip;
        std::string_view namePrefix;
        QZ2D::PointF nameOffset;
        std::string_view cardClip;
        std::string_view locationPrefix;
        QZ2D::PointF titleOffset;
        std::uint32_t locationAlign;
        bool locationTicker;
    };

    MatchingPanelParts(SharedLayer owner, std::string path, const std::string& balloonPath, QZ2D::Priority first,
                       QZ2D::Priority second, const Look& look, bool rival);

    void SetAppealCard(std::uint16_t cardId);
    // The order is level, name, kind, medal, as MatchingPanel::SetRank() packs them.
    void SetRank(const std::array<std::int32_t, 4>& values);
    void SetKelvance(std::uint32_t value);
    void SetArenaRank(std::uint32_t rank);
    void SetLocation(std::string_view location);
    void SetAppealTitle(std::string_view title);
    void UpdateParts(bool arenaShown);
    void DrawBalloonAndRating();

    PanelRoot root;
    std::shared_ptr<KazariFontWithRouletteAnim> name;
    CULKazariFontMcOff titleText;
    CULKazariFontMcOff locationText;
    AppealCardView card;
    PanelBalloons balloons;
    CArenaRankIconComponent arenaRank;

private:
    QZ2D::Priority m_first;
    // This and m_cardClip are views, not copies: the text behind them must live as long as the
    // card, as string literals do.
    std::string_view m_locationPrefix;
    std::string_view m_cardClip;
    // This and m_skill may be empty, so code that touches either has to check first.
    std::optional<CKelvanceComponent> m_rating;
    std::optional<CSkillPanelComponent> m_skill;
    bool m_hasArenaRank = false;
};

/// The operations that both cards share.
template <class Interface>
class MatchingPanel : public Interface {
public:
    void SetName(std::string_view name) override { m_parts.name->SetText(name); }
    void SetAppealCard(std::uint16_t cardId) override { m_parts.SetAppealCard(cardId); }
    void SetRank(std::int32_t level, std::int32_t name, std::int32_t kind, std::int32_t medal) override {
        m_parts.SetRank({level, name, kind, medal});
    }
    void SetKelvance(std::uint32_t value) override { m_parts.SetKelvance(value); }
    void SetLocation(std::string_view location) override { m_parts.SetLocation(location); }
    void SetAppealTitle(std::string_view title) override { m_parts.SetAppealTitle(title); }
    void SetArenaRank(std::uint32_t rank) override { m_parts.SetArenaRank(rank); }
    void SetTitle(std::uint32_t mask) override { m_parts.card.UpdateTitle(mask); }
    // The balloon takes its text from the appeal card held in m_parts.card, so SetAppealCard()
    // belongs before the first message. UpdateMessage() goes by the stamp's key instead and does
    // not consult the card.
    void SetMessage(std::uint32_t index) override {
        m_parts.balloons.ShowMessage(GetMessageCard(&m_parts.card), index);
    }
    void UpdateMessage(ChatStampKey key) override { m_parts.balloons.ShowStamp(key); }
    // Spins the name that the text object holds, so SetName() comes first.
    void StartNameAnimation() override { m_parts.name->StartRoulette(true); }

protected:
    // Protected, as the template leaves Update() and Draw() to the concrete cards.
    MatchingPanel(SharedLayer owner, std::string path, const std::string& balloonPath, QZ2D::Priority first,
                  QZ2D::Priority second, const MatchingPanelParts::Look& look, bool rival)
        : m_parts(std::move(owner), std::move(path), balloonPath, first, second, look, rival) {}

    MatchingPanelParts m_parts;
};

class HudMyPlayerDataInMatching final : public MatchingPanel<IHudPlayerDataWithNameAnimation> {
public:
    HudMyPlayerDataInMatching(SharedLayer owner, std::string path, const std::string& balloonPath, QZ2D::Priority first,
                              QZ2D::Priority second);

    void Update() override;
    void Draw() override;
};

class HudRivalDataInMatching final : public MatchingPanel<IHudRivalDataInMatching> {
public:
    HudRivalDataInMatching(SharedLayer owner, std::string path, const std::string& balloonPath, QZ2D::Priority first,
                           QZ2D::Priority second);

    void Update() override;
    void Draw() override;
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view iconName) override;
    void SetChartLevel(std::uint32_t difficultyType, std::uint32_t level) override;
    bool IsPlaying() const override;
    void SetPlaying(bool playing) override;
    void SetRivalState(std::uint32_t state) override;

    bool IsLeaving() const { return m_leaving; }

private:
    LevelPlate m_level;
    bool m_leaving = false;
    qz2d::VemTexturePtr m_crewIcon;
};

/// From any thread: rasterises the glyphs that the own card's name shows as it spins in.
void PrepareOwnNameGlyphs();

}  // namespace Game::Hud

/*
 * Declares the interface that fills a match-make card and the class that draws it. Callers pass
 * profile data through the setters, while Update and Draw, added by the second interface, run the
 * card frame by frame. The plate state is separate from the profile: setting a state is one call,
 * and each part of the profile is its own call. The component sets the state first, then the data,
 * and starts the name roulette last, once the name is in place. Two free functions choose which
 * team a card shows and whether the player merely supports it.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/view/hud/panel_parts.h"
#include "game/view/hud/roulette_text.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/profile/radar_chart.h"

// One player's card on the match-make screen: a searching plate until someone joins, then that player's profile.
namespace Arena {

/// Which plate a card shows.
enum class PlayerCardState : std::uint32_t { Searching = 0, Matching = 1, Covered = 2 };

// The numbers matter: ArenaMatchMakeComponent casts this to the plain direction of
// SetRankChangeIcon, so Up must stay 0 and Down 1.
enum class RankChange : std::uint32_t { Up = 0, Down = 1 };

// Names are held as owned strings, so a card can keep the struct after the caller's own strings
// are gone.
struct PlayerCardClips {
    std::string root;
    std::string balloonAnchor;
    std::string rankChangeIcon;
    std::string skip;
};

class IArenaMatchMakePlayerDataView {
public:
    virtual ~IArenaMatchMakePlayerDataView() = default;

    virtual void SetState(PlayerCardState state) = 0;
    // IsPlayerCardFilled counts each state but Searching as filled, so a Covered plate is filled
    // although no player stands behind it.
    virtual PlayerCardState GetState() const = 0;
    virtual void SetRankChangeIcon(std::uint32_t direction, bool show) = 0;
    virtual void SetPlayerName(std::string_view name) = 0;
    virtual void SetAppealCard(std::uint16_t cardId) = 0;
    // The values go by position: skill level, name id, type, medal. All four are plain integers,
    // so a swapped pair would still compile.
    virtual void SetSkill(const std::array<std::int32_t, 4>& values) = 0;
    virtual void SetKelvance(std::uint32_t rating) = 0;
    virtual void SetLocationName(std::string_view location) = 0;
    virtual void SetAppealTitle(std::string_view title) = 0;
    virtual void SetWinStreak(std::int32_t wins) = 0;
    // A card gets its crew through this call or through SetCrewByName, not both: SetPlayerCard
    // uses the name for a computer player and the id for a person.
    virtual void SetCrew(std::uint32_t crewId, std::uint32_t variant) = 0;
    virtual void SetCrewByName(std::string_view name) = 0;
    virtual void SetArenaRank(std::uint32_t rank) = 0;
    virtual void SetTitles(std::uint32_t titleMask) = 0;
    virtual void SetProTeam(std::int32_t team, bool supporter) = 0;
    virtual void ShowMessage(std::uint32_t index) = 0;
    virtual void ShowStamp(Game::Hud::ChatStampKey key) = 0;
    virtual void SetSkipVisible(bool visible) = 0;
    virtual void SetLocationHidden(bool hidden) = 0;
    virtual void SetRadar(const gamedata::RadarMap& values) = 0;
    virtual void StartNameRoulette() = 0;
};

// Adds the frame calls to the data interface, so code that merely fills a card need not see them.
class IArenaMatchMakePlayerDataViewUpdateable : public IArenaMatchMakePlayerDataView {
public:
    virtual void Update() = 0;
    virtual void Draw() = 0;
};

class ArenaMatchMakePlayerDataView final : public IArenaMatchMakePlayerDataViewUpdateable {
public:
    ArenaMatchMakePlayerDataView(Game::Field::SharedLayer layer, PlayerCardClips clips, QZ2D::Priority widgetPriority,
                                 QZ2D::Priority textPriority);
    ~ArenaMatchMakePlayerDataView() override;

    void SetState(PlayerCardState state) override;
    PlayerCardState GetState() const override { return m_state; }
    void SetRankChangeIcon(std::uint32_t direction, bool show) override;
    void SetPlayerName(std::string_view name) override;
    void SetAppealCard(std::uint16_t cardId) override;
    void SetSkill(const std::array<std::int32_t, 4>& values) override;
    void SetKelvance(std::uint32_t rating) override;
    void SetLocationName(std::string_view location) override;
    void SetAppealTitle(std::string_view title) override;
    void SetWinStreak(std::int32_t wins) override;
    void SetCrew(std::uint32_t crewId, std::uint32_t variant) override;
    void SetCrewByName(std::string_view name) override;
    void SetArenaRank(std::uint32_t rank) override;
    void SetTitles(std::uint32_t titleMask) override;
    void SetProTeam(std::int32_t team, bool supporter) override;
    void ShowMessage(std::uint32_t index) override;
    void ShowStamp(Game::Hud::ChatStampKey key) override;
    void SetSkipVisible(bool visible) override;
    // Stores the flag and touches no text here, so the change shows once other code of the card
    // reads m_locationHidden.
    void SetLocationHidden(bool hidden) override { m_locationHidden = hidden; }
    void SetRadar(const gamedata::RadarMap& values) override;
    void StartNameRoulette() override;
    void Update() override;
    void Draw() override;

private:
    void EnsureAppealCard();
    void SwapRootSymbol(int package, std::string_view symbol) const;
    void SetEffectSymbol(std::string_view symbol) const;

    // Members are destroyed in reverse order, so the layer handle is released after the texts,
    // icons and panels declared below it.
    Game::Field::SharedLayer m_layer;
    PlayerCardClips m_clips;
    Game::Hud::PanelRoot m_root;
    std::string m_playerName;
    bool m_locationHidden = false;
    std::shared_ptr<Game::KazariFontWithRouletteAnim> m_nameText;
    // Both panels can be empty, so check for a value before use.
    std::optional<CKelvanceComponent> m_kelvance;
    std::optional<CSkillPanelComponent> m_skillPanel;
    std::unique_ptr<AppealCardView> m_appealCard;
    CULKazariFontMcOff m_appealTitleText;
    CULKazariFontMcOff m_locationText;
    std::unique_ptr<CULKazariFontMcOff> m_winStreakText;
    QZ2D::Priority m_widgetPriority;
    QZ2D::Priority m_textPriority;
    // A card starts as Searching, which IsPlayerCardFilled reads as an empty place.
    PlayerCardState m_state = PlayerCardState::Searching;
    Game::Hud::PanelBalloons m_balloons;
    CArenaRankIconComponent m_rankIcon;
    std::unique_ptr<EffectVisualizer> m_radar;
    qz2d::VemTexturePtr m_crewIcon;
};

/// The team that a member's card shows: the pro team, else the one supported; 0 for none. Numbers above 8 are none.
std::int32_t GetDisplayTeam(std::uint8_t proTeam, std::uint8_t supportedTeam);
// Tells the two sources of GetDisplayTeam apart; SetPlayerCard asks it after that function has
// returned a team other than 0.
bool IsSupporterOnly(std::uint8_t proTeam, std::uint8_t supportedTeam);

/// The effect under the plate of an earned title.
std::string_view GetTitleEffectSymbol(PlayerTitleKind kind, std::string_view playerName);

}  // namespace Arena

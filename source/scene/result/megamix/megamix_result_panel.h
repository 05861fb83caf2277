#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/battle/megamix_progress.h"
#include "gamedata/player/player_display_data.h"
#include "platform/graphics/texture_file.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/panels/rankup_settlement.h"
#include "scene/result/panels/result_bonus_display.h"
#include "scene/result/panels/result_panel.h"
#include "scene/result/rewards/track_rewards.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"
#include "ui/windows/music_unlock_window.h"

class CResultArenaRankupWindow;
struct StageRecord;

/// The result of a megamix battle, alone on the screen: the outcome with both totals, one row for each turn with its
/// piece, both scores, the points each side took and a tug of war, and both players; then the wait for START or the
/// countdown. A ranked battle first shows the outcome with the player's card, then what it did to the rank and the
/// rate.
class CResultAllComponentMegamix final : public scene::ResultPanelBase {
public:
    static constexpr int kMaxTurns = 12;
    enum class Outcome : std::uint32_t { Win = 0, Draw = 1, Lose = 2 };

    CResultAllComponentMegamix();
    ~CResultAllComponentMegamix() override;

    bool Create() override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Start() override;
    bool CanSwitchView() const override { return true; }
    bool LoadData() override;
    /// Also starts reading the players' crew icons and the turns' jackets, which Create and the turns' entry show.
    void PayRewards() override;

    /// A turn's number, piece, level and both scores.
    using TurnTexts = std::array<std::unique_ptr<CULKazariFontMcOff>, 5>;

    Outcome GetOutcome() const { return m_outcome; }
    /// Of a turn's tug of war, between 0 and the frame of its label "max".
    static std::uint32_t GetGaugeFrame(std::int64_t ownScore, std::int64_t rivalScore, std::uint32_t maxFrame);
    /// Puts a turn's piece on its row: its title and artist, and its chart's level plate. A bridge is a part of the
    /// generated track: it shows that track's names, and no plate.
    static void ShowTurnTrack(QZ2D::CLayerBase& row, CKazariFont& title, CKazariFont& level, const MusicPick& card);
    /// The texts of a turn's row, each cut by the place that the row stands in.
    static TurnTexts MakeTurnTexts(const QZ2D::CLayerBase& row, const QZ2D::Rect& place);

private:
    /// A player as the panel shows them; the crew 0 is the computer player's.
    struct ShownPlayer {
        std::string name;
        gamedata::PlayerDisplayData record;
        std::uint32_t crewId = 0;
        std::uint32_t crewVariant = 0;
    };

    struct TurnRow {
        TurnTexts texts;
        std::array<CULNumberTexture, 2> points;
        qz2d::VemTexturePtr jacket;
    };

    void LoadPlayResult(const StageRecord& stage);
    void ReadPlayers(const StageRecord& stage);
    void SetupLayers();
    // megamix_result_rows.cpp
    void CreateTurnRows();
    void SetupTurnResults();
    void ReadPicturesAhead();
    /// From the load thread: lays out the digits of the turns' rows and the own name in the sizes that they are shown
    /// in, which the set's earlier texts seldom have.
    static void LayOutTexts();
    /// The name that the own side shows: the player's, or GUEST for none.
    static std::string OwnName();
    void SetupPlayer(bool left, const ShownPlayer& shown);
    void SetupOutcome();
    void ShowCard(std::size_t slot, QZ2D::CLayerBase* layer, const std::string& clip,
                  const gamedata::PlayerDisplayData& record);

    QZ2D::CLayerBase* GetMainLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetOutcomeLayer() const { return m_layers.GetLayer(1); }
    QZ2D::CLayerBase* GetTurnLayer(int turn) const { return m_layers.GetLayer(turn + 2); }
    const TurnRecord::Player& Slot(const TurnRecord& turn, std::uint32_t slot) const;

    void StateFuncIdle() {}
    void StateFuncStart();
    void StateFuncMain();
    void StateFuncUnlock();
    void StateFuncOperation();
    void StateFuncOut();
    void StateFuncEnd();

    StateFuncRunner<CResultAllComponentMegamix> m_runner;
    CLayerSet m_layers;
    int m_musicId = -1;
    bool m_rewardsPaid = false;
    scene::TrackRewards m_rewards;
    std::vector<TurnRecord> m_turns;
    std::uint32_t m_ownIndex = 5;
    std::uint32_t m_rivalIndex = 5;
    std::int32_t m_ownTotal = 0;
    std::int32_t m_rivalTotal = 0;
    Outcome m_outcome = Outcome::Draw;
    std::array<TurnRow, kMaxTurns> m_rows;
    std::array<CULNumberTexture, 2> m_totals;
    std::array<std::unique_ptr<CULKazariFontMcOff>, 3> m_names;
    std::string m_ownName;
    /// Left, then right.
    std::array<ShownPlayer, 2> m_players;
    std::array<qz2d::VemTexturePtr, 3> m_crewIcons;
    std::array<platform::TextureReadAhead, 2> m_crewIconsAhead;
    std::array<platform::TextureReadAhead, kMaxTurns> m_jacketsAhead;
    /// Left and right player, then the outcome's.
    std::array<std::optional<AppealCardView>, 3> m_cards;
    std::array<CKelvanceComponent, 2> m_kelvance;
    std::array<CSkillPanelComponent, 2> m_skills;
    std::deque<scene::RankupKind> m_rankupKinds;
    std::unique_ptr<CResultArenaRankupWindow> m_rankup;
    CMusicUnlockWindow m_unlockWindow;
    CResultBonusDisplay m_bonusDisplay;
};

namespace scene {

/// Makes the megamix battle's result the main panel of its tracks.
void InstallMegamixResultPanel();

}  // namespace scene

#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/panels/arena_rankup_window.h"
#include "scene/result/panels/result_panel.h"
#include "scene/result/panels/stage_hand_over.h"
#include "scene/result/rewards/track_rewards.h"
#include "scene/result/single/battle_track_row.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/windows/music_unlock_window.h"

struct FinishedStage;
struct StageRecord;

/// The result of a single battle after each track of its set: the tracks so far with both scores and who took each,
/// both players, and after the last track the winner, loser or draw banner; then the way to the next track or out.
/// The standard result of the track stands behind it, to be switched to with both FX buttons.
class CResultAllComponentSingleBattle final : public scene::ResultPanelBase {
public:
    enum class Outcome : std::int32_t { Win = 0, Draw = 1, Lose = 2 };
    static constexpr int kTrackCount = 3;

    CResultAllComponentSingleBattle();
    ~CResultAllComponentSingleBattle() override;

    bool Create() override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Start() override;
    bool CanSwitchView() const override { return m_switchable; }
    bool LoadData() override;

    Outcome GetOutcome() const { return m_outcome; }
    bool IsFinal() const { return m_final; }

    /// Win, draw or loss by the set points after the last finished stage; a draw without one.
    static Outcome DecideOutcome(std::span<const FinishedStage> stages, int ownSlot, int rivalSlot);
    /// The colour of a side's panel: the first non-zero of the two team numbers, or by slot without one.
    static QZ2D::ColorF GetPanelColour(std::uint8_t first, std::uint8_t second, int slot);

private:
    QZ2D::CLayerBase* GetMainLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetConnectLayer() const { return m_layers.GetLayer(1); }
    QZ2D::CLayerBase* GetBannerLayer() const { return m_layers.GetLayer(2); }

    /// The own slot and the rival's.
    void ReadSlots();
    void ReadBattle();
    void SetupTrackRows();
    /// The player of a side's panel; none for a rival that the stage does not name.
    std::optional<scene::BattlePlayerPanel::Player> ReadPlayer(int slot, const StageRecord& stage) const;
    /// Whether the panel shows the players' panels.
    static bool ShowsPlayerPanels();
    void SetupPlayerPanels(const StageRecord& stage);
    void SetupColoursAndMarks();
    void SetupOverlay();
    void SetupBanner();
    void SetSwitchable(bool switchable);
    void UpdateFade();
    /// A layer that is missing counts as having played through.
    bool IsPast(const QZ2D::CLayerBase* layer, std::string_view label) const;

    void StateFuncIdle() {}
    void StateFuncBgm();
    void StateFuncResult();
    void StateFuncKelvance();
    void StateFuncUnlock();
    void StateFuncWait();
    void StateFuncNextStage();
    void StateFuncEnd();

    StateFuncRunner<CResultAllComponentSingleBattle> m_runner;
    CLayerSet m_layers;
    Outcome m_outcome = Outcome::Draw;
    bool m_final = false;
    float m_alpha = 1.0f;
    bool m_switchable = false;
    bool m_exScore = false;
    int m_ownSlot = 0;
    int m_rivalSlot = 5;
    scene::TrackRewards m_rewards;
    std::vector<scene::BattleTrackRow> m_rows;
    std::vector<std::unique_ptr<scene::BattlePlayerPanel>> m_panels;
    scene::BattlePlayerPanel* m_ownPanel = nullptr;
    std::deque<scene::RankupKind> m_rankupKinds;
    std::unique_ptr<CResultArenaRankupWindow> m_rankup;
    CMusicUnlockWindow m_unlockWindow;
    std::unique_ptr<CULKazariFontMcOff> m_bannerName;
    std::unique_ptr<CULKazariFontMcOff> m_connectText;
    qz2d::VemTexturePtr m_crewIcon;
    std::optional<AppealCardView> m_bannerCard;
    scene::StageHandOver m_handOver;
};

namespace scene {

/// Makes the single battle's result the main panel of its tracks.
void InstallSingleBattleResultPanel();

}  // namespace scene

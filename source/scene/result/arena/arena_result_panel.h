#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/music/music_ids.h"
#include "platform/graphics/texture_file.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/panels/arena_rankup_window.h"
#include "scene/result/panels/result_panel.h"
#include "scene/result/panels/stage_hand_over.h"
#include "scene/result/rewards/track_rewards.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"
#include "ui/windows/music_unlock_window.h"

namespace MusicSelectComponent {
class CLevelSelect;
}
struct StageResult;

/// The result of an arena battle after each stage of its set: the placing of up to four players with their scores,
/// stars or lead and profiles, the round, and after the last stage the player's own total result. Then the hand-over
/// to the next stage, through a choice of its chart for those who did not pick its music, or the way out. The
/// standard result of the track stands behind it, to be switched to with both FX buttons.
class CResultAllComponentArena final : public scene::ResultPanelBase {
public:
    static constexpr int kRowCount = 4;
    static constexpr int kStarCount = 8;

    CResultAllComponentArena();
    ~CResultAllComponentArena() override;

    bool Create() override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Start() override;
    bool CanSwitchView() const override { return m_switchable; }
    bool LoadData() override;
    /// The rewards are paid as the panel is made; in the frame before, the rows' crew icons are read ahead.
    void PayRewards() override;
    void CollectSkillPanelNames(std::vector<std::string>& names) const override;
    /// The panel has none: the scene takes the standard panel's.
    void GetResultBlock(ResultBlock&) const override {}

    int GetOwnPlace() const { return m_ownPlace; }
    bool IsFinal() const { return m_final; }

    // The panel's rules, apart from how it shows them.

    /// The navigator's line after a stage: 3 or 4 early in the set, then 1 or 2 for a leader and 5 or 6 for the
    /// others. `draw` is uniform in [0, 1).
    static int ChooseVoice(int finishedStages, int ownPlace, float draw);
    static const char* ArrowSymbol(int place, int previousPlace);
    /// The figures of a row: the set's totals so far, which its place ranks, with the lead of the first row over it.
    struct Figures {
        int main = 0;    ///< Total score, or total EX score where the EX score decides.
        int sub = 0;     ///< The other total.
        int behind = 0;  ///< How far the row trails the first one by its main figure.
    };
    static Figures RowFigures(const StageResult& entry, const StageResult& leader, bool exScored);
    /// The place picture of a row: first to third by name, any other place as the fourth.
    static const char* PlaceTexture(int place);
    /// The symbol of each star clip; none for a hidden one.
    static std::array<const char*, kStarCount> StarSymbols(int total, int gained);
    /// The rank-change icon of a row; none when the set leaves the rank as it is. A fall wins over a rise.
    static const char* RankChangeSymbol(int point, int change, int upThreshold, int downThreshold);
    static const char* RoundSymbol(bool final, int finishedStages);
    /// The first free chart from the chosen one downwards, wrapping from 0 to the top; none when every chart is
    /// locked.
    static std::optional<int> FindFreeChart(int chosen, const auto& isFree);

private:
    struct Row {
        std::unique_ptr<CKelvanceComponent> kelvance;
        std::unique_ptr<CSkillPanelComponent> skill;
        std::unique_ptr<CArenaRankIconComponent> rank;
        std::optional<AppealCardView> card;
    };
    /// The texts of one player's row, by the player's battle slot.
    struct RowTexts {
        std::unique_ptr<CULKazariFontMcOff> name;
        std::unique_ptr<CULKazariFontMcOff> title;
        std::unique_ptr<CULKazariFontMcOff> subScore;
        std::unique_ptr<CULKazariFontMcOff> difference;
        std::unique_ptr<CULKazariFontMcOff> winStreak;
    };
    /// What a row shows of its player.
    struct Player {
        std::string name;
        std::string title;
        std::optional<int> crewId;  ///< None for a computer.
        int crewVariant = 0;
        int appealCardId = AppealCardView::kDefaultCard;
        std::uint32_t titleMask = 0;
        int winStreak = 0;
        std::uint32_t kelvance = 0;
        bool own = false;
        bool known = false;  ///< A matching member's record stands behind it.
    };

    QZ2D::CLayerBase* GetMainLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetSummaryLayer() const { return m_layers.GetLayer(1); }
    QZ2D::CLayerBase* GetConnectLayer() const { return m_layers.GetLayer(2); }

    void ReadBattle();
    void SetupLayers();
    void SetupOverlay();
    void SetupOwnWinStreak();
    void SwitchResultType(bool on);
    void UpdateFade();
    /// A missing layer counts as having played through, so that no state waits for ever.
    bool IsPast(const QZ2D::CLayerBase* layer, std::string_view label) const;
    std::unique_ptr<CULKazariFontMcOff> MakeText(QZ2D::CLayerBase* layer, const std::string& clip,
                                                 QZ2D::Priority priority, std::uint32_t align, float offsetY,
                                                 const std::string& text) const;

    // arena_result_rows.cpp
    void SetupPlayerRows();
    void SetupPlayerRow(const StageResult& entry, const Figures& figures, const std::string& row);
    Player ReadPlayer(int slot) const;
    /// What the skill panel of a slot's row shows.
    static CSkillPanelComponent::Params RowSkill(int slot, bool own);
    /// The crew icon that a row shows of its player: the computer's, the crew's own, or none.
    static std::optional<std::string_view> GetCrewIconName(const Player& player);
    void ReadCrewIconsAhead();
    void SetupScore(const StageResult& entry, const Figures& figures, const std::string& base, RowTexts& texts);
    void SetupRowWidgets(int slot, const Player& player, const std::string& base);
    void SetupRankChange(int slot, const std::string& base);
    void SetupRound();
    void SetupOwnSummary();
    /// From the load thread: lays out the final summary's texts, whose sizes the set's earlier texts seldom have.
    static void LayOutOwnSummary();

    // arena_result_states.cpp
    void StateFuncIdle() {}
    void StateFuncStart();
    void StateFuncMain();
    void StateFuncKelvance();
    void StateFuncUnlock();
    void StateFuncOperation();
    void StateFuncLevelSelect();
    void StateFuncNextStage();
    void StateFuncEnd();

    StateFuncRunner<CResultAllComponentArena> m_runner;
    CLayerSet m_layers;
    bool m_final = false;
    bool m_switchable = false;
    bool m_kelvanceUp = false;
    bool m_exScore = false;
    bool m_ranked = false;
    bool m_summaryVoiced = false;
    float m_alpha = 1.0f;
    int m_voice = 3;
    int m_ownPlace = 0;
    int m_ownSlot = 0;
    std::uint32_t m_kelvanceBefore = 0;
    scene::TrackRewards m_rewards;
    CMusicUnlockWindow m_unlockWindow;
    std::deque<scene::RankupKind> m_rankupKinds;
    std::unique_ptr<CResultArenaRankupWindow> m_rankup;
    std::shared_ptr<MusicSelectComponent::CLevelSelect> m_levelSelect;
    std::array<RowTexts, kRowCount> m_texts;
    std::array<Row, kRowCount> m_rows;
    std::unique_ptr<CKelvanceComponent> m_ownKelvance;
    std::unique_ptr<CULKazariFontMcOff> m_ownName;
    std::unique_ptr<CULKazariFontMcOff> m_ownTitle;
    std::unique_ptr<CULKazariFontMcOff> m_ownWinStreak;
    std::unique_ptr<CULKazariFontMcOff> m_connectText;
    std::optional<AppealCardView> m_ownCard;
    std::vector<std::pair<std::string, qz2d::VemTexturePtr>> m_crewIcons;
    qz2d::VemTexturePtr m_ownCrewIcon;
    std::array<platform::TextureReadAhead, kRowCount> m_crewIconsAhead;
    scene::StageHandOver m_handOver;
};

std::optional<int> CResultAllComponentArena::FindFreeChart(int chosen, const auto& isFree) {
    using gamedata::kChartCount;
    for (int step = 0; step < kChartCount; ++step) {
        const int chart = ((chosen - step) % kChartCount + kChartCount) % kChartCount;
        if (isFree(chart))
            return chart;
    }
    return std::nullopt;
}

namespace scene {

/// Makes the arena battle's result the main panel of its tracks.
void InstallArenaResultPanel();

}  // namespace scene

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "scene/result/panels/result_bonus_display.h"
#include "scene/result/panels/result_panel.h"
#include "scene/result/rewards/track_rewards.h"
#include "scene/result/standard/adventure_result_popup.h"
#include "scene/result/standard/member_widgets.h"
#include "scene/result/standard/result_texts.h"
#include "scene/result/standard/zuda_rozud_popup.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"
#include "ui/windows/music_unlock_window.h"

class CCrewComponentBase;
class COptionSelect;
struct ChartRecord;
struct StageRecord;
class CmnSysOverlay;

/// The result of an ordinary track: score, grade, clear, gauges, judgements, records and the player, with the
/// result music, the navigator's lines and the countdown. What the track earns is paid in `PayRewards`, a frame
/// before `Create`; the states only show it, so a skipped animation changes nothing. Behind a battle panel it serves
/// as the second view.
class CResultAllComponentCommon final : public scene::ResultPanelBase {
public:
    CResultAllComponentCommon();
    ~CResultAllComponentCommon() override;

    bool Create() override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Start() override;
    bool CanSwitchView() const override { return true; }
    bool LoadData() override;
    void PayRewards() override;
    void CollectSkillPanelNames(std::vector<std::string>& names) const override;

    /// In place of Create and Start: the standard view behind a battle panel, hidden, from the chart record as it
    /// was before the battle panel wrote it.
    void PrepareAsSecondary(const ChartRecord& before);
    /// The adventure's pop-up with this track's food, which opens with the panel.
    void ShowAdventurePopup();
    /// The panel's texts as written, shown or not.
    const scene::ResultTextSet& GetTexts() const { return m_texts; }

private:
    /// On the load thread: the texts of the players' panels, the rating and the blocks, laid out in their font sets
    /// for the frame that makes the panel.
    static void LayOutPanelTexts();
    void LoadPlayResult(const StageRecord& stage, const ChartRecord& before);
    void SetupLayers(const StageRecord& stage);
    void SetupOverlay();
    void RestartMainLayer();
    void DrawGauges();
    /// The percentage beside a gauge of the player's panel.
    void BindGaugePercent(int slot, const std::string& gauge);
    void UpdatePanelFade();
    void PlayGradeVoices();
    void PlayClearVoice();
    void StartBonusLines();
    void SetupCrew();
    /// The navigator and the layers around it, at the panel's alpha.
    void FadeFigure();
    void SetupPlayerWidgets(const StageRecord& stage);
    /// Behind a battle's panel, the skill panels draw their names a frame at a time after the frame that makes them,
    /// all that are left before they show; true where one was drawn.
    bool DrawPendingSkillName();
    /// The locations only while they are not hidden by the ten-key.
    void SetTextsShown(bool shown);
    QZ2D::CLayerBase* GetMainLayer() const { return m_layers.GetLayer(0); }
    QZ2D::CLayerBase* GetShineLayer() const { return m_layers.GetLayer(1); }
    /// While the shine of a new grade is yet to play or plays, veiling the whole panel.
    bool IsBeforePanel() const;
    /// Only for a crew that has a result illustration.
    QZ2D::CLayerBase* GetIllustrationLayer() const { return m_layers.GetLayer(2); }

    void StateFuncIdle() {}
    void StateFuncStart();
    void StateFuncMain();
    void StateFuncKelvance();
    void StateFuncZudaRozud();
    void StateFuncUnlock();
    void StateFuncOperation();
    void StateFuncOut();
    /// For the loading screen of the course's next track, which the way out shows.
    static void ReadNextStageJacketAhead();
    void StateFuncEnd();

    StateFuncRunner<CResultAllComponentCommon> m_runner;
    CLayerSet m_layers;
    int m_musicId = -1;
    scene::ResultTextSet m_texts;
    scene::TrackRewards m_rewards;
    CMusicUnlockWindow m_unlockWindow;
    CResultBonusDisplay m_bonusDisplay;
    std::shared_ptr<CCrewComponentBase> m_crew;
    std::optional<AppealCardView> m_appealCard;
    CSkillPanelComponent m_skillPanel;
    std::unique_ptr<CKelvanceComponent> m_kelvance;
    scene::ResultMemberWidgets m_memberWidgets;
    std::unique_ptr<COptionSelect> m_optionSelect;
    int m_crewId = 0;
    /// The crew's illustration, read with the panel's packages; null for a crew without one.
    QZ2D::CFileData* m_illustration = nullptr;
    bool m_rewardsPaid = false;

    int m_blasterPending = 0;  ///< Hundredths of a percent still to fill.
    int m_blasterValue = 0;
    bool m_blasterShown = false;
    int m_exTrackPending = 0;  ///< Percent, then hundredths while it fills.
    int m_exTrackValue = 0;
    bool m_exTrackShown = false;

    float m_alpha = 1.0f;
    bool m_hideToggle = false;
    bool m_sCritical = false;
    bool m_exScoreView = false;
    bool m_locationsHidden = false;
    bool m_widgetsShown = false;
    bool m_secondView = false;
    /// Set by the frame that makes the panels, whose skill panels draw no name in it.
    bool m_skillNamesHeld = false;
    std::unique_ptr<PawletAdventureResultPopUp> m_adventurePopup;
    std::unique_ptr<CResultZudaRozudPopUp> m_zudaRozudPopup;
    bool m_adventurePopupStarted = false;
};

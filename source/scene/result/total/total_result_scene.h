#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "gamedata/stamps/stamp_sheet_definition.h"
#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "scene/result/total/rewards/course_outcome.h"
#include "scene/result/total/rewards/total_bonuses.h"

class CAchievementComponent;

namespace scene {

class ITotalResultAdventure;

}  // namespace scene

class CTotalResultComponent;
class PawletAdventureResultPopUp;
class CTotalResultExtendEventComponent;
class CTotalResultPacketBlockBonusComponent;
class CardPrintAvailability;
struct StampSheet;
class CMusicUnlockWindow;
class CTotalResultWeeklyStampBonusComponent;
class CTotalResultStampBonusComponent;
class CTotalResultStampGroupComponent;
class WeeklyRankingWindow;
class CGeneratorError_OLD;
class CTotalResultSkillAnalyzerComponent;
class CTotalResultSkillNameDialog;
struct ExtendEventRecord;
namespace CompStamp {
class ICompStampView;
class CompStampFacilitator;
}  // namespace CompStamp
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}

/// Closes a credit: its totals, the course's outcome, the bonuses, the last waits for the player and the printer.
/// One state a step; each passes on at once when it has nothing to show. Returns 0.
class CTotalResultScene final : public CPJOBaseScene {
public:
    static constexpr std::uint32_t kCountdownSeconds = 20;
    static constexpr const char* kLogCategory = "TotalResult";

    CTotalResultScene();
    ~CTotalResultScene() override;

private:
    void OnDraw() override;
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnSceneDetach(bool releaseLayers) override;

    void QueueEventSave(const ExtendEventRecord& campaign);
    void CollectStampCardsAhead();
    void StartSounds();
    /// Writes the state's label into the debug dump and the log on its first frame.
    void LogState(const char* label) const;
    void Pass(void (CTotalResultScene::*next)()) { m_runner.ChangeState(next); }

    void StateFuncInitialCommunication();
    void NoteUnsavedPlay();
    void StateFuncIntro();
    void StateFuncSkillAnalyzerResult();
    void StateFuncSkillNameDialog();
    void StateFuncEventBonus();
    void StateFuncAdventureProgress();
    void StateFuncWeeklyStampBonus();
    void StateFuncStampBonus();
    void StateFuncCompleteSheet();
    void StateFuncAchievement();
    void StateFuncXrgTicket();
    void StateFuncWeeklyRanking();
    void StateFuncPrintAvailabilitySetup();
    void StateFuncFinalConfirm();
    void StateFuncCardPrintCheck();
    void StateFuncExit();

    /// Credits what the stamp sheet has released; true when it moved anything.
    bool CollectPendingStampBonus(bool all);
    bool SetupWeeklySheet(int index);
    /// The four steps of a sheet on show, among a state's own steps.
    template <StateStep Step>
    struct ShowSteps {
        Step opening;
        Step stamping;
        Step holding;
        Step reset;
    };
    enum class StampStep;
    /// Follows a sheet on show through its steps; true once it has been reset.
    template <class Component, StateStep Step>
    bool FollowStampShow(Component& component, ShowSteps<Step> steps);
    void AppendStampSheets(gamedata::StampSheetKind kind);
    void HandleStampSheet(gamedata::StampSheetKind kind);
    /// True when the sheet's group still waits for the player's choice.
    bool IsGroupToChoose(int sheetId);
    /// Of a group whose choice fell on another sheet.
    bool IsSkippedInGroup(int sheetId) const;
    bool SetupStampSheet();
    void DeferStampSheet(int index);

    /// A completion-stamp sheet of the service, by its entry.
    struct CompleteSheetEntry {
        std::uint32_t extendId = 0;
        StampSheetDefinition sheet;
    };
    /// The sheets that the player has not completed.
    void QueueCompleteSheets();
    /// False when the sheet has nothing new to show.
    bool StartCompleteSheet(const CompleteSheetEntry& entry);

    /// The next bonus of the event-bonus step, or none once they are all shown.
    std::optional<scene::TotalBonus> TakeEventBonus(int& kind);

    StateFuncRunner<CTotalResultScene> m_runner;
    std::unique_ptr<CTotalResultComponent> m_panel;
    std::unique_ptr<CTotalResultPacketBlockBonusComponent> m_bonus;
    std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> m_pleaseWait;
    std::unique_ptr<CMusicUnlockWindow> m_unlockWindow;
    std::unique_ptr<CardPrintAvailability> m_printAvailability;
    std::unique_ptr<CTotalResultWeeklyStampBonusComponent> m_weekly;
    std::unique_ptr<CTotalResultStampBonusComponent> m_stampBonus;
    std::unique_ptr<CTotalResultStampGroupComponent> m_group;
    std::deque<CompleteSheetEntry> m_completeSheets;
    std::shared_ptr<CompStamp::ICompStampView> m_completeView;
    std::unique_ptr<CompStamp::CompStampFacilitator> m_facilitator;
    std::unique_ptr<WeeklyRankingWindow> m_ranking;
    std::unique_ptr<CGeneratorError_OLD> m_printWindow;
    std::unique_ptr<CTotalResultSkillAnalyzerComponent> m_skillAnalyzer;
    std::unique_ptr<CTotalResultSkillNameDialog> m_nameDialog;
    std::unique_ptr<CTotalResultExtendEventComponent> m_extendEvent;
    std::unique_ptr<CAchievementComponent> m_achievementWindow;
    /// Outlives the walk, which opens it.
    std::unique_ptr<PawletAdventureResultPopUp> m_adventurePopUp;
    std::unique_ptr<scene::ITotalResultAdventure> m_adventure;
    int m_weeklyIndex = 0;
    StampSheet m_stampSheet;
    std::deque<int> m_pendingSheets;
    std::vector<int> m_deferredSheets;
    std::uint32_t m_groupGeneration = 0;
    /// The step of the sheets that a group's choice or a sheet on show returns to.
    StampStep m_returnStep{};
    std::vector<int> m_achievements;
    std::vector<int> m_mapPackages;              ///< Of the adventure map, loaded with the scene's own.
    std::vector<std::string> m_stampCardsAhead;  ///< The stamp sheets' appeal cards, read on the load.
    /// The player panel's crew and costume, whose icon the load reads ahead.
    int m_crewId = 0;
    int m_crewCostume = 0;
    bool m_eventSaveQueued = false;
    /// Shown while the service lacks some of the play.
    std::optional<CULKazariFont> m_notSavedNotice;
    bool m_courseCredit = false;
    /// Taken once, before the player's name can change.
    scene::CourseOutcome m_courseOutcome;
    int m_eventBonusIndex = -1;
};

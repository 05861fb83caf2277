#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "gamedata/music/chart_record.h"
#include "platform/state_machine.h"
#include "scene/result/panels/result_panel.h"

class CResultAllComponentCommon;
class FontSet;

/// The result of one track. It draws nothing itself: it runs the panels of the mode, lets the player switch to the
/// standard view behind a battle panel, saves the track and returns 0.
class CResultScene final : public CPJOBaseScene {
public:
    CResultScene();
    ~CResultScene() override;

private:
    void OnDetach() override { CPJOBaseScene::OnDetach(false); }
    void OnDraw() override;
    bool Prepare() override;
    void LoadMain() override;
    void OnLoadEnded() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnSceneDetach(bool releaseLayers) override;

    void SetupPanels();
    /// Holds the skill panels' font and the names that the panels will draw with it, and the texts of the touch
    /// screen's page, which the load lays out.
    void HoldPanelNames();
    /// The panel that shows the standard view: the second one behind a battle panel.
    CResultAllComponentCommon* GetStandardPanel() const;
    void RunAdventureStep();
    /// Reads the chart's record as it was before the track, then lets the main panel pay the track's rewards; once.
    void PayRewards();

    void StateFuncShowPanels();
    void StateFuncShowSecondPanel();
    /// The adventure's step and the week's play, once the panels are made.
    void FinishShowingPanels();
    void StateFuncWaitPanel();
    void StateFuncSave();
    void StateFuncFinish();

    StateFuncRunner<CResultScene> m_runner;
    bool m_finished = false;
    ResultMode m_mode = ResultMode::Standard;
    std::unique_ptr<IResultAllComponent> m_mainPanel;
    std::unique_ptr<IResultAllComponent> m_secondPanel;
    int m_retryCount = 0;
    std::optional<ChartRecord> m_before;
    std::shared_ptr<FontSet> m_panelFont;
    std::vector<std::string> m_panelNames;
    /// What the touch screen's page draws as it plays in with the panels.
    std::vector<std::string> m_subScreenTexts;
    /// The adventure may take its step once the panels are made: the load reads its maps for it.
    bool m_takesAdventureStep = false;
};

#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/held_layers.h"
#include "qz2d/layers/layer.h"
#include "scene/events/course/skill_level_courses.h"

class COptionSelect;
class FontSet;
class MusicPreviewPlayer;
namespace ui {
class ILanePreview;
}

namespace SkillLevelSelect {

class CSkillLevelListView;

/// The skill analyzer's course select: the right knob picks a course of the level, the left knob the level, all
/// four BT buttons the other course mode, FX-L and FX-R the play options, and START (or the end of the countdown)
/// the course. Returns the first stage of the course, or nothing when its music is missing.
class CSkillLevelSelectScene final : public CPJOBaseScene {
public:
    static constexpr std::uint32_t kCountdownSeconds = 60;

    CSkillLevelSelectScene();
    ~CSkillLevelSelectScene() override;

    void StateFuncIn();
    void StateFuncSelect();
    void StateFuncOption();
    void StateFuncDecide();
    void StateFuncLeft() {}

private:
    enum class InStep { Opening, Restore };
    enum class OptionStep { Open, Close };
    enum class DecideStep { Hold, Choose, Load };

    void OnDraw() override;
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoading() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnSceneDetach(bool releaseLayers) override;

    void MakeLanePreview();
    void CollectLevelSets();
    /// The mode and level that the list opens at after its first opening, by what the player saved.
    std::pair<int, int> FindSavedOpening() const;
    /// Held from the scene's attach, with its panels' names at both openings laid out on the load thread.
    void HoldPanelNames();
    void DrawLevelDots() const;
    void StartMenuMusic();
    void RequestPreview();
    void StopPreview();
    bool HandleModeSwitch();
    void HandleLevelKnob(int levelDelta);
    void SetLanePreviewSetting(bool on) const;
    bool IsPreviewAllowed() const;
    bool IsPreviewRequested() const { return m_previewRequested; }
    void OnPreviewOpened();
    void OnPreviewClosed();
    const LevelSet& LevelsOf(int mode) const { return m_levelSets[mode == kGodMode ? kGodMode : kNormalMode]; }

    StateFuncRunner<CSkillLevelSelectScene> m_runner;
    std::unique_ptr<CSkillLevelListView> m_listView;
    std::unique_ptr<MusicPreviewPlayer> m_previewPlayer;
    std::unique_ptr<COptionSelect> m_optionSelect;
    std::array<LevelSet, kModeCount> m_levelSets;
    QZ2D::LayerPtr m_inLayer;
    int m_lastLevel = 0;
    int m_lastMode = 0;
    bool m_previewRequested = false;
    std::uint32_t m_lastBeat = 0;
    std::shared_ptr<ui::ILanePreview> m_lanePreview;
    /// Set by the load thread once the preview's packages are in.
    std::atomic<bool> m_lanePreviewLoaded = false;
    /// The preview's layers, made while the others load, until the frame after the load's end.
    QZ2D::CHeldLayers m_held;
    std::shared_ptr<FontSet> m_panelFont;
    std::vector<std::string> m_panelNames;
};

}  // namespace SkillLevelSelect

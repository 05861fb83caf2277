#pragma once

#include <array>
#include <cstdint>

#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/text/kazari_font.h"
#include "scene/events/course/skill_level_courses.h"
#include "scene/events/course/skill_level_panel.h"
#include "ui/component/menu_component.h"
#include "ui/profile/skill_panel.h"

namespace platform {
class RandomEngine;
}

namespace SkillLevelSelect {

/// The course list of the course select: five small panels in a column around the chosen course, a large panel
/// with its details, the level's average achievement and the skill level. It slides its panels in on opening, by a
/// slot on a cursor move and sideways on a change of level or mode; the scene reads input only while it is idle.
class CSkillLevelListView final : public CMenuComponentBase {
public:
    static constexpr int kSmallPanelCount = 5;
    static constexpr QZ2D::Priority kPanelPriority = 63;
    static constexpr int kCentreX = 540;
    static constexpr int kCentreY = 960;
    static constexpr int kRightX = 1770;
    static constexpr int kLeftX = -1230;
    static constexpr float kSlideSpeed = 80;
    static constexpr float kChangeSpeed = 160;
    static constexpr std::array<int, kSmallPanelCount> kRestY = {446, 668, 960, 1255, 1477};

    CSkillLevelListView();
    ~CSkillLevelListView() override;

    bool Build();
    void Park();
    void Open(int mode, int level);
    bool IsOpened() const { return m_opened; }
    /// Until the list first opens: draws the skill names that its panels, out of sight, will show when it opens at
    /// this level, a panel a frame, so that the opening finds them drawn.
    void DrawNamesAhead(int mode, int level);
    void SetLevel(int mode, int level, bool animate);
    int MoveCursor(int delta);
    void ChangeLevel(int mode, int level);
    bool IsIdle() const { return m_runner.Is(&CSkillLevelListView::StateFuncIdle); }
    int GetTrackMusicId(int track) const { return m_courses.GetTrackMusicId(track); }
    std::uint32_t GetTrackChart(int track) const { return m_courses.GetTrackChart(track); }
    void ReadFirstJacketAhead() const { m_courses.ReadFirstJacketAhead(); }
    bool IsCoursePlayable() const { return m_courses.IsSelectedPlayable(); }
    bool PickRandomPlayableCourse(platform::RandomEngine& engine);
    const SkillLevelEntry* GetSelected() const { return m_courses.GetSelected(); }
    int GetCurrentLevel() const { return m_courses.GetCurrentLevel(); }
    int GetCurrentMode() const { return m_courses.GetCurrentMode(); }
    const SkillLevelCourses& GetCourses() const { return m_courses; }

    void Release() override;
    void Update() override;
    void Draw() override;
    void SetVisible(bool visible) override;

    void StateFuncEmpty() {}
    void StateFuncPark();
    void StateFuncOpen();
    void StateFuncIdle() {}
    void StateFuncScroll();
    void StateFuncChangeLevel();

private:
    enum class ChangeStep { SlideOut, SlideIn };

    bool AreSmallPanelsMoving() const;
    void PlayModeBackground(std::string_view label);
    void PlayGodEffect();
    void RefreshSkillWidget();

    StateFuncRunner<CSkillLevelListView> m_runner;
    CLayerSet m_layers;
    CSkillLevelPanel m_bigPanel;
    std::array<CSkillLevelPanel, kSmallPanelCount> m_smallPanels;
    SkillLevelCourses m_courses;
    int m_targetLevel = 0;
    int m_targetMode = 0;
    CSkillPanelComponent m_skillWidget;
    CULNumberTexture m_averageNumber;
    CULKazariFontMcOff m_hintText;
    bool m_built = false;
    bool m_opened = false;
    /// Of the small panels; the centre one's name is the large panel's too.
    int m_namesDrawnAhead = 0;
};

}  // namespace SkillLevelSelect

/*
 * Runs the course list on the select screen: small panels for the courses around the cursor, a big
 * one for the selected course, and the average and skill widget beside them. Build makes
 * everything hidden, DrawNamesAhead may then prepare names call by call, and Open slides the list
 * in. After that, MoveCursor and ChangeLevel only start a state; Update moves the panels and runs
 * that state, which waits for them to stop before it goes back to idle. SkillLevelCourses holds
 * the selection, and SetLevel copies it to the panels.
 */
#include "scene/events/course/skill_level_list_view.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/course/skill_records.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/registry.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"

namespace SkillLevelSelect {

namespace {

constexpr int kSystemPackage = 8;
// The enum below indexes these rows, so both must keep the same order.
constexpr CLayerSet::Row kLayerRows[] = {
    {kCoursePackage, "skill_all", 67},
    {kSystemPackage, "title_skill_analyzer", 59},
    {kCoursePackage, "course_info", 60},
    {kCoursePackage, "eff_god", 58},
};
enum Row { Frame, Title, Info, GodEffect };
constexpr std::string_view kHiddenFrameClips[] = {"select_frame_usr", "frame01_usr", "frame02_usr",
                                                  "frame03_usr",      "frame04_usr", "page_usr"};
constexpr const char* kAverageDigits[] = {"per_2_usr", "per_1_usr", "per_0_usr"};
constexpr int kHintFont = 57;
constexpr int kAssistHiddenFromLevel = 8;
// The largest number that the three digit clips can show.
constexpr int kMaxAverage = 999;
constexpr int kFadeDistance = 200;
// Times kFadeDistance this is exactly 1, so the alpha reaches full strength without a jump at the
// edge.
constexpr float kFadePerPixel = 0.005f;
constexpr int kSkillValueKind = 2;

// The database may be missing; then only the course's own flag decides.
bool IsNew(const SkillLevelEntry& entry, int mode) {
    const auto database = gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(mode);
    return entry.course->seasonNew || (database && entry.course->seasonId == database->GetCurrentSeasonId());
}

}  // namespace

// Gives the runner a state before Build. Build starts it again, because Release leaves it in
// whatever state it was.
CSkillLevelListView::CSkillLevelListView() {
    m_runner.Start(this, &CSkillLevelListView::StateFuncEmpty);
}

CSkillLevelListView::~CSkillLevelListView() {
    Release();
}

bool CSkillLevelListView::Build() {
    // Comes first, as the mode hint at the end of Build asks m_courses for its number of modes.
    m_courses.Build(CourseAccess::OfPlayer());
    m_layers.Create(kLayerRows, 0);
    if (QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame)) {
        for (const std::string_view clip : kHiddenFrameClips)
            frame->SetVisibleOfClipsNamed(clip, false);
        // Only the setting for the start: ChangeLevel later sets this clip by the assist of the
        // selected course.
        if (gamedata::GetPlayerParam(gamedata::Param::LastSkillLevel) >= kAssistHiddenFromLevel)
            frame->SetVisibleOfClipsNamed("assist_info_usr", false);
    }
    for (int i = 0; i < kSmallPanelCount; ++i) {
        m_smallPanels[i].Create(kPanelPriority, false);
        m_smallPanels[i].SetVisible(false);
        m_smallPanels[i].PlaceAt(kRightX, kRestY[i]);
    }
    m_bigPanel.Create(kPanelPriority, true);
    m_bigPanel.SetVisible(false);
    m_bigPanel.PlaceAt(kRightX, kCentreY);

    QZ2D::CLayerBase* info = m_layers.GetLayer(Info);
    m_skillWidget.Create(info, "skill_usr", false);
    m_averageNumber.InitStyled(info, static_cast<int>(std::size(kAverageDigits)), true, kAverageDigits, "num_score_%d");
    m_hintText.SetupOnClip(info, "tx_usr", kHintFont);
    m_hintText.SetFont(FontEx::GetStaticFontSet());
    if (QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame))
        frame->SetVisibleOfClipsNamed("text_change_mode_usr",
                                      m_courses.CountModes() > 1 && CurrentModeVariant() == kGodModeVariant);
    m_runner.Start(this, &CSkillLevelListView::StateFuncEmpty);
    m_built = true;
    return true;
}

void CSkillLevelListView::Park() {
    // Without a root layer on the big panel there is nothing to slide out.
    if (!m_bigPanel.GetRootLayer())
        return;
    // A repeated call must not enter the state again, which would make it start over from its
    // first frame.
    if (!m_runner.Is(&CSkillLevelListView::StateFuncPark))
        m_runner.ChangeState(&CSkillLevelListView::StateFuncPark);
    for (int i = 0; i < kSmallPanelCount; ++i) {
        m_smallPanels[i].PlayInEnd();
        m_smallPanels[i].MoveTo(kRightX, kRestY[i], kSlideSpeed);
    }
    m_bigPanel.PlayInEnd();
    m_bigPanel.MoveTo(kRightX, kCentreY, kSlideSpeed);
    ui::PlayLayerFrom(m_layers.GetLayer(Title), "out");
    ui::PlayLayerFrom(m_layers.GetLayer(Info), "in_end");
}

// Draws the names of one small panel for each call, spreading the work until every panel has had
// its turn. Once the list is open it does nothing, since SetLevel fills the panels from then on.
void CSkillLevelListView::DrawNamesAhead(int mode, int level) {
    const SkillLevelSlot* slot = m_courses.FindSlot(mode, level);
    if (m_opened || !slot || m_namesDrawnAhead >= kSmallPanelCount)
        return;
    // Counts up even when the panel has no course, so a call near either end of the level may draw
    // nothing.
    const int panel = m_namesDrawnAhead++;
    const int centre = kSmallPanelCount / 2;
    // The same layout as in SetLevel: with the cursor on entry 4, the middle panel gets entry 4
    // and the one before it entry 3. The names fit only if Open is given the same mode and level.
    const int index = slot->cursor + panel - centre;
    if (index < 0 || index >= static_cast<int>(slot->entries.size()))
        return;
    const SkillLevelEntry& entry = slot->entries[index];
    m_smallPanels[panel].DrawSkillName(entry);
    if (panel == centre)
        m_bigPanel.DrawSkillName(entry);
}

void CSkillLevelListView::Open(int mode, int level) {
    m_opened = true;
    for (int i = 0; i < kSmallPanelCount; ++i) {
        m_smallPanels[i].PlaceAt(kRightX, kRestY[i]);
        m_smallPanels[i].MoveTo(kCentreX, kRestY[i], kSlideSpeed);
        // Shown for now; SetLevel below hides the panels that have no course.
        m_smallPanels[i].SetVisible(true);
    }
    m_bigPanel.PlaceAt(kRightX, kCentreY);
    m_bigPanel.MoveTo(kCentreX, kCentreY, kSlideSpeed);
    m_bigPanel.SetVisible(true);
    m_layers.PlayVisible(true);
    if (QZ2D::CLayerBase* god = m_layers.GetLayer(GodEffect))
        god->SetVisible(false);
    // Has to come before the change of state, because StateFuncOpen reads the current mode to
    // choose the background.
    SetLevel(mode, level, true);
    if (!m_courses.GetSelected()) {
        // A level without courses is never shown: until one with courses is, the list stays empty.
        for (CSkillLevelPanel& panel : m_smallPanels)
            panel.SetVisible(false);
        m_bigPanel.SetVisible(false);
    }
    m_runner.ChangeState(&CSkillLevelListView::StateFuncOpen);
}

void CSkillLevelListView::SetLevel(int mode, int level, bool animate) {
    // On failure the panels keep what they showed before, and the selection is unchanged.
    if (!m_courses.SetLevel(mode, level))
        return;
    const SkillLevelSlot* slot = m_courses.GetCurrentSlot();
    for (int i = 0; i < kSmallPanelCount; ++i) {
        CSkillLevelPanel& panel = m_smallPanels[i];
        // The middle panel has offset 0, the selected course. SetLevel succeeded, so that entry
        // exists and the big panel gets a course; the outer ones may lie beyond either end.
        const SkillLevelEntry* entry = m_courses.GetEntry(i - kSmallPanelCount / 2);
        if (!entry) {
            panel.SetVisible(false);
            continue;
        }
        const bool isNew = IsNew(*entry, m_courses.GetCurrentMode());
        panel.SetCourse(entry, isNew);
        panel.SetVisible(true);
        panel.ShowInEnd();
        // Callers pass false after a scroll, where the panels should simply stand finished with
        // their new courses.
        if (animate)
            panel.PlayIn();
        if (i == kSmallPanelCount / 2) {
            m_bigPanel.SetCourse(entry, isNew);
            m_bigPanel.SetVisible(true);
            m_bigPanel.ShowInEnd();
            if (animate)
                m_bigPanel.PlayIn();
        }
    }
    // Reads the skill from the big panel, so it has to follow the loop that gives the panel its
    // course.
    RefreshSkillWidget();
    // From hundredths of a percent to whole percent: 9765 shows as 97.
    m_averageNumber.SetNumber(std::clamp(slot->average / 100, 0, kMaxAverage));
    m_averageNumber.SetStyleA(100, 1, 1, 1);
    m_averageNumber.SetStyleB(15, 1, 1, 1);
    m_hintText.SetText("[sz:16][c:ff555555]");
    m_hintText.SetVisible(false);
}

void CSkillLevelListView::RefreshSkillWidget() {
    const SkillLevelPanelStyles& styles = GetSkillLevelPanelStyles();
    const SkillLevelText& text = FindSkillLevelText(styles, static_cast<std::uint32_t>(m_bigPanel.GetSkillNameId()));
    const auto records = gamedata::GameData<SkillAnalyzerGameData>().GetRecordDatabase(m_bigPanel.GetSkillType());
    // Without a record database the widget shows no medal.
    const auto medal = records ? records->GetLevelState(static_cast<int>(text.baseId),
                                                        static_cast<gamedata::SkillRecordKind>(kSkillValueKind))
                               : gamedata::SkillLevelState::None;
    m_skillWidget.SetParams({text.baseId, static_cast<std::uint32_t>(m_bigPanel.GetSkillNameId()),
                             static_cast<std::uint32_t>(m_bigPanel.GetSkillType()), static_cast<std::uint32_t>(medal)});
}

// Moves the selection at once, but the panels get their new courses only when StateFuncScroll sees
// them at rest. Until then texts and layers stay hidden, so that the old courses are not seen
// sliding.
int CSkillLevelListView::MoveCursor(int delta) {
    const int moved = m_courses.MoveCursor(delta);
    if (moved == 0)
        return 0;
    // One panel is left out, since its neighbour's place would lie outside kRestY: the last one on
    // the way forward, the first one on the way back.
    const int first = moved >= 0 ? 0 : 1;
    for (int i = first; i < first + kSmallPanelCount - 1; ++i) {
        CSkillLevelPanel& panel = m_smallPanels[i];
        // Each panel starts from its neighbour's place and glides to its own, so all end where
        // they normally rest.
        panel.PlaceAt(kCentreX, kRestY[moved >= 0 ? i + 1 : i - 1]);
        panel.MoveTo(kCentreX, kRestY[i], kSlideSpeed);
        panel.HideTexts();
        if (QZ2D::CLayerBase* layer = panel.GetRootLayer())
            layer->SetVisible(false);
    }
    m_runner.ChangeState(&CSkillLevelListView::StateFuncScroll);
    return moved;
}

// Only notes the target. The old level stays selected in m_courses until the SlideIn step calls
// SetLevel.
void CSkillLevelListView::ChangeLevel(int mode, int level) {
    m_targetMode = mode;
    m_targetLevel = level;
    m_runner.ChangeState(&CSkillLevelListView::StateFuncChangeLevel);
}

// Changes the selection only; the panels show the picked course after the next SetLevel.
bool CSkillLevelListView::PickRandomPlayableCourse(platform::RandomEngine& engine) {
    return m_courses.PickRandomPlayableCourse(engine);
}

bool CSkillLevelListView::AreSmallPanelsMoving() const {
    return std::ranges::any_of(m_smallPanels, [](const CSkillLevelPanel& panel) { return panel.IsMoving(); });
}

void CSkillLevelListView::PlayModeBackground(std::string_view label) {
    if (QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame))
        GraphicUtility::SetClipFrameLabel(frame, "bg_usr", label, true, true);
}

void CSkillLevelListView::PlayGodEffect() {
    QZ2D::CLayerBase* god = m_layers.GetLayer(GodEffect);
    if (!god)
        return;
    god->SetPlayRate(1.0f);
    god->Play(true);
    god->SetFrameLabel("in", true, true);
}

// Lasts two updates: the first puts the panels in their end pose, the next goes to the empty
// state. It does not wait for the slide that Park began.
void CSkillLevelListView::StateFuncPark() {
    if (m_runner.IsFirstFrameOfState()) {
        for (CSkillLevelPanel& panel : m_smallPanels)
            panel.PlayInEnd();
        return;
    }
    m_runner.ChangeState(&CSkillLevelListView::StateFuncEmpty);
}

void CSkillLevelListView::StateFuncOpen() {
    if (m_runner.IsFirstFrameOfState() && m_courses.GetCurrentMode() == kGodMode) {
        // These strings are looked up as frame labels in the layer, so their spelling must match
        // its data.
        PlayModeBackground("nomal_to_god");
        PlayGodEffect();
    }
    if (!AreSmallPanelsMoving())
        m_runner.ChangeState(&CSkillLevelListView::StateFuncIdle);
}

void CSkillLevelListView::StateFuncScroll() {
    if (AreSmallPanelsMoving())
        return;
    // Mode and level stay the same, so the cursor is kept and the call only fills the panels anew.
    SetLevel(m_courses.GetCurrentMode(), m_courses.GetCurrentLevel(), false);
    m_runner.ChangeState(&CSkillLevelListView::StateFuncIdle);
}

void CSkillLevelListView::StateFuncChangeLevel() {
    // Worked out anew on each update, and false once SetLevel has made the target current. It is
    // therefore used only on a step's first frame, ahead of that call. From level 5 to 8 the
    // panels leave to the left and enter from the right; a mode change at the same level goes the
    // other way.
    const bool upwards = m_targetLevel > m_courses.GetCurrentLevel();
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ChangeStep>()) {
        case ChangeStep::SlideOut:
            if (firstFrame) {
                if (m_targetMode != m_courses.GetCurrentMode()) {
                    PlayModeBackground(m_targetMode == kGodMode ? "nomal_to_god" : "god_to_nomal");
                    if (m_targetMode == kGodMode)
                        PlayGodEffect();
                }
                for (int i = 0; i < kSmallPanelCount; ++i) {
                    m_smallPanels[i].PlaceAt(kCentreX, kRestY[i]);
                    m_smallPanels[i].MoveTo(upwards ? kLeftX : kRightX, kRestY[i], kChangeSpeed);
                }
            } else if (!m_smallPanels[0].IsMoving()) {
                m_runner.ChangeStep(ChangeStep::SlideIn);
            }
            break;
        case ChangeStep::SlideIn:
            if (firstFrame) {
                for (int i = 0; i < kSmallPanelCount; ++i) {
                    m_smallPanels[i].PlaceAt(upwards ? kRightX : kLeftX, kRestY[i]);
                    m_smallPanels[i].MoveTo(kCentreX, kRestY[i], kChangeSpeed);
                }
                // Done while the small panels stand at the far side, so that the change of their
                // courses falls between the two slides.
                SetLevel(m_targetMode, m_targetLevel, false);
                for (CSkillLevelPanel& panel : m_smallPanels)
                    panel.PlayIn();
                m_bigPanel.PlayIn();
                // Follows SetLevel, as the answer depends on the course that the big panel now
                // holds.
                if (QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame))
                    frame->SetVisibleOfClipsNamed("assist_info_usr", m_bigPanel.HasMatchingAssist());
            }
            // A switch to the god mode also waits for its effect to finish, even when the panels
            // have already arrived.
            if (!m_smallPanels[0].IsMoving() &&
                !(m_layers.GetLayer(GodEffect) && m_layers.GetLayer(GodEffect)->RootClip().IsPlaying()))
                m_runner.ChangeState(&CSkillLevelListView::StateFuncIdle);
            break;
    }
}

void CSkillLevelListView::Update() {
    for (CSkillLevelPanel& panel : m_smallPanels)
        panel.Update();
    m_bigPanel.Update();
    m_skillWidget.Update();
    m_averageNumber.Update();
    m_hintText.UpdateFromClip();
    // Runs after the panels have moved, so the states see whether they came to rest in this same
    // update.
    m_runner.Update();
    for (CSkillLevelPanel& panel : m_smallPanels) {
        const int distance = std::abs(panel.GetY() - kCentreY);
        panel.SetAlpha(distance < kFadeDistance ? static_cast<float>(distance) * kFadePerPixel : 1.0f);
    }
}

void CSkillLevelListView::Draw() {
    for (CSkillLevelPanel& panel : m_smallPanels)
        panel.Draw();
    m_bigPanel.Draw();
    m_averageNumber.Draw();
    m_hintText.Draw();
}

void CSkillLevelListView::SetVisible(bool visible) {
    m_visible = visible;
    for (CSkillLevelPanel& panel : m_smallPanels)
        panel.SetVisible(false);
    m_bigPanel.SetVisible(false);
}

void CSkillLevelListView::Release() {
    // Makes a second call harmless, such as the destructor's after an explicit Release.
    if (!m_built)
        return;
    m_built = false;
    m_opened = false;
    // Together with m_opened this lets names be drawn ahead again after the next Build.
    m_namesDrawnAhead = 0;
    for (CSkillLevelPanel& panel : m_smallPanels)
        panel.Release();
    m_bigPanel.Release();
    m_averageNumber.Release();
    // After the panels, which were given pointers to entries held in m_courses.
    m_courses.Clear();
    // After the average number, which was set up on clips of the info layer.
    m_layers.Release();
}

}  // namespace SkillLevelSelect

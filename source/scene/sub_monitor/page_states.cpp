// The page state machine. Each state shows a set of components: on the first frame of a step it plays in those that
// are hidden, so that what two states share stays on screen, and it acts on the page state only once they are all
// shown. A tab, or a page's own choice, asks for another step: the current page plays out, and the step follows when
// it is hidden. A state that does not serve the page state plays its components out and leaves.

#include <initializer_list>

#include "gamedata/battle/battle_progress_data.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "scene/sub_monitor/touch_visualizer.h"

namespace {

using Component = CSubMonitorProcess::CLayerComponent;
using CommonFrame = CSubMonitorProcess::CCommonFrame;
using Components = std::initializer_list<Component*>;
using enum SubMonitorPage;

// A page that no part of the game has given the process counts as shown and as hidden alike.

void PlayInHidden(Components components) {
    for (Component* component : components) {
        if (component && component->IsHidden())
            component->PlayIn();
    }
}

void PlayOutShown(Components components) {
    for (Component* component : components) {
        if (component && component->IsShown())
            component->PlayOut();
    }
}

bool AreShown(Components components) {
    for (const Component* component : components) {
        if (component && !component->IsShown())
            return false;
    }
    return true;
}

bool AreHidden(Components components) {
    for (const Component* component : components) {
        if (component && !component->IsHidden())
            return false;
    }
    return true;
}

}  // namespace

CSubMonitorProcess::State CSubMonitorProcess::SelectStateFunction() const {
    switch (m_page) {
        case DemoLoop: return &CSubMonitorProcess::StateDemoLoop;
        case Background: return &CSubMonitorProcess::StateBackground;
        case TenKey:
        case TenKeyAgain: return &CSubMonitorProcess::StateFrame;
        case Frame: return &CSubMonitorProcess::StateBackgroundFrame;
        case Home:
        case HomeAtSettings:
        case HomeAtSearch: return &CSubMonitorProcess::StateHome;
        case PlayLimitedSettings: return &CSubMonitorProcess::StateSetting10;
        case MegamixStage: return &CSubMonitorProcess::StateMegamixStage;
        case ArenaResult: return &CSubMonitorProcess::StateArenaResult;
        case CourseSettings:
        case Settings: return &CSubMonitorProcess::StateSetting13;
        case PlaySettings: return &CSubMonitorProcess::StateSetting14;
        case CharacterSelect: return &CSubMonitorProcess::StateCharacterSelect;
        default: return &CSubMonitorProcess::StateIdle;
    }
}

void CSubMonitorProcess::Leave() {
    m_requestedStep.reset();
    m_runner.ChangeState(SelectStateFunction(), 0);
}

void CSubMonitorProcess::EnableTouchMarkers(bool enabled) {
    if (m_runner.IsFirstFrameOfState())
        m_touchVisualizer->SetEnabled(enabled);
}

/// Asks for a step once the page that shows now has played out.
void CSubMonitorProcess::RequestStep(int step, Component* current) {
    m_requestedStep = step;
    if (current)
        current->PlayOut();
}

bool CSubMonitorProcess::ApplyRequestedStep(const Component* current) {
    if (!m_requestedStep)
        return false;
    if (!current || current->IsHidden()) {
        m_runner.ChangeStep(*m_requestedStep);
        m_requestedStep.reset();
    }
    return true;
}

void CSubMonitorProcess::StateIdle() {
    if (m_runner.IsFirstFrameOfState()) {
        m_touchVisualizer->SetEnabled(false);
        for (Component* component :
             Components{m_demoLoop.get(), m_commonFrame.get(), m_background.get(), m_homePage.get(),
                        m_settingPage.get(), m_lightingPage.get(), m_musicSearchPage.get()})
            component->HideImmediately();
    }
    if (SelectStateFunction() != &CSubMonitorProcess::StateIdle)
        Leave();
}

void CSubMonitorProcess::StateDemoLoop() {
    EnableTouchMarkers(true);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep()) {
        case 0:
            if (first)
                m_demoLoop->PlayIn();
            if (m_demoLoop->IsShown())
                m_runner.ChangeStep(1);
            break;
        case 1:
            if (m_page != DemoLoop)
                m_runner.ChangeStep(2);
            break;
        default:
            if (first)
                m_demoLoop->PlayOut();
            if (m_demoLoop->IsHidden())
                Leave();
            break;
    }
}

void CSubMonitorProcess::StateBackground() {
    EnableTouchMarkers(true);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep()) {
        case 0:
            if (first)
                PlayInHidden({m_background.get()});
            if (m_background->IsShown())
                m_runner.ChangeStep(1);
            break;
        case 1:
            if (m_page == Frame)
                m_runner.ChangeStep(3);
            else if (m_page == CharacterSelect)
                m_runner.ChangeStep(4);
            else if (m_page != Background)
                m_runner.ChangeStep(2);
            break;
        case 2:
            if (first)
                m_background->PlayOut();
            if (m_background->IsHidden())
                Leave();
            break;
        default: Leave(); break;
    }
}

void CSubMonitorProcess::StateFrame() {
    EnableTouchMarkers(false);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep()) {
        case 0:
            if (first) {
                PlayInHidden({m_background.get()});
                m_commonFrame->SetState(CommonFrame::TenKeyShuffled);
            }
            if (AreShown({m_background.get(), m_commonFrame.get()}))
                m_runner.ChangeStep(1);
            break;
        case 1:
            if (m_page == TenKeyAgain) {
                m_page = TenKey;
                m_runner.ChangeStep(0);
            } else if (m_page != TenKey) {
                m_runner.ChangeStep(2);
            }
            break;
        default:
            if (first)
                PlayOutShown({m_background.get(), m_commonFrame.get()});
            if (AreHidden({m_background.get(), m_commonFrame.get()}))
                Leave();
            break;
    }
}

void CSubMonitorProcess::StateBackgroundFrame() {
    EnableTouchMarkers(true);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep()) {
        case 0:
            if (first) {
                PlayInHidden({m_background.get()});
                m_commonFrame->SetState(CommonFrame::TenKeyStandard);
            }
            if (AreShown({m_background.get(), m_commonFrame.get()}))
                m_runner.ChangeStep(1);
            break;
        case 1:
            if (m_page == Background)
                m_runner.ChangeStep(3);
            else if (m_page == CharacterSelect)
                m_runner.ChangeStep(4);
            else if (m_page != Frame)
                m_runner.ChangeStep(2);
            break;
        case 2:
            if (first)
                PlayOutShown({m_background.get(), m_commonFrame.get()});
            if (AreHidden({m_background.get(), m_commonFrame.get()}))
                Leave();
            break;
        default:
            if (first)
                m_commonFrame->PlayOut();
            if (m_commonFrame->IsHidden())
                Leave();
            break;
    }
}

void CSubMonitorProcess::ShowWithFrame(Components components, std::uint32_t frameState, int tab) {
    if (!m_runner.IsFirstFrameOfStep())
        return;
    PlayInHidden(components);
    if (m_commonFrame->IsHidden())
        m_commonFrame->SetState(frameState);
    m_commonFrame->SelectTab(tab);
}

// Home group steps: 0 home page, 1 setting page, 2 lighting page, 3 music search, 4 leaving.
void CSubMonitorProcess::StateHome() {
    EnableTouchMarkers(true);
    if (m_runner.IsFirstFrameOfState() && m_runner.GetStep() == 0 && m_page != Home) {
        m_runner.ChangeStep(m_page == HomeAtSettings ? 1 : 3);
        m_page = Home;
        return;
    }
    struct StepPage {
        Component* page;
        int tab;
    };
    const StepPage pages[] = {{m_homePage.get(), CommonFrame::Home},
                              {m_settingPage.get(), CommonFrame::Option},
                              {m_lightingPage.get(), CommonFrame::Option},
                              {m_musicSearchPage.get(), CommonFrame::Search}};
    const int step = m_runner.GetStep();
    if (step >= 4) {
        const Components all{m_background.get(),  m_commonFrame.get(),  m_homePage.get(),
                             m_settingPage.get(), m_lightingPage.get(), m_musicSearchPage.get()};
        if (m_runner.IsFirstFrameOfStep())
            PlayOutShown(all);
        if (AreHidden(all)) {
            m_settingPage->SetLanePreviewOn(false);
            m_settingPage->SetLanePreviewEnabled(false);
            Leave();
        }
        return;
    }
    Component* page = pages[step].page;
    if (m_runner.IsFirstFrameOfStep()) {
        if (page == m_settingPage.get() && page->IsHidden())
            m_settingPage->PlayInForContext(0);
        ShowWithFrame({m_background.get(), page}, CommonFrame::Tabs, pages[step].tab);
    }
    if (ApplyRequestedStep(page) || !AreShown({m_background.get(), m_commonFrame.get(), page}))
        return;
    if (m_page == HomeAtSettings)
        step == 1 ? void(m_page = Home) : RequestStep(1, page);
    else if (m_page == HomeAtSearch)
        step == 3 ? void(m_page = Home) : RequestStep(3, page);
    else if (m_page != Home)
        m_runner.ChangeStep(4);
    else
        RunHomeTaps(step, page);
}

void CSubMonitorProcess::RunHomeTaps(int step, Component* page) {
    const CommonFrame& frame = *m_commonFrame;
    const bool homeTab = frame.IsTabTapped(CommonFrame::Home);
    const bool searchTab = frame.IsTabTapped(CommonFrame::Search);
    switch (step) {
        case 0:
            if (frame.IsTabTapped(CommonFrame::Option) || m_homePage->IsButtonTapped(CSubMonitorHomePage::OptionButton))
                RequestStep(1, page);
            else if (searchTab || m_homePage->IsButtonTapped(CSubMonitorHomePage::MusicSelectButton))
                RequestStep(3, page);
            break;
        case 1:
        case 2:
            if (homeTab)
                RequestStep(0, page);
            else if (searchTab)
                RequestStep(3, page);
            else if (step == 1 && m_settingPage->GetSelectedTab() == 1)
                RequestStep(2, page);
            else if (step == 2 && m_lightingPage->GetPage() == 0)
                RequestStep(1, page);
            break;
        default:
            if (homeTab)
                RequestStep(0, page);
            else if (frame.IsTabTapped(CommonFrame::Option))
                RequestStep(1, page);
            break;
    }
}

void CSubMonitorProcess::StateSetting10() {
    RunSettingState({PlayLimitedSettings}, 2, CommonFrame::OptionOnly, false);
}

void CSubMonitorProcess::StateSetting13() {
    RunSettingState({CourseSettings, Settings}, 0, CommonFrame::OptionOnlyInCourse, true);
}

void CSubMonitorProcess::StateSetting14() {
    RunSettingState({PlaySettings}, 1, CommonFrame::OptionOnly, false);
}

// Steps: 0 setting page, 1 lighting page, 2 leaving.
void CSubMonitorProcess::RunSettingState(std::initializer_list<SubMonitorPage> served, int context,
                                         std::uint32_t frameState, bool clearsPreview) {
    EnableTouchMarkers(true);
    const bool serving = std::find(served.begin(), served.end(), m_page) != served.end();
    const int step = m_runner.GetStep();
    if (step >= 2) {
        const Components all{m_background.get(), m_commonFrame.get(), m_settingPage.get(), m_lightingPage.get()};
        if (m_runner.IsFirstFrameOfStep())
            PlayOutShown(all);
        if (AreHidden(all)) {
            if (clearsPreview) {
                m_settingPage->SetLanePreviewOn(false);
                m_settingPage->SetLanePreviewEnabled(false);
            }
            Leave();
        }
        return;
    }
    Component* page = step == 0 ? static_cast<Component*>(m_settingPage.get()) : m_lightingPage.get();
    if (m_runner.IsFirstFrameOfStep()) {
        if (step == 0 && page->IsHidden())
            m_settingPage->PlayInForContext(context);
        ShowWithFrame({m_background.get(), page}, frameState, CommonFrame::Option);
    }
    if (ApplyRequestedStep(page) || !AreShown({m_background.get(), m_commonFrame.get(), page}))
        return;
    if (!serving)
        m_runner.ChangeStep(2);
    else if (step == 0 && m_settingPage->GetSelectedTab() == 1)
        RequestStep(1, page);
    else if (step == 1 && m_lightingPage->GetPage() == 0)
        RequestStep(0, page);
}

// Steps: 0 the battle's own page, 1 setting page, 2 lighting page, 3 leaving. The battle pages are not part of this
// build, so step 0 shows the frame alone.
void CSubMonitorProcess::RunTabbedSettingStep(SubMonitorPage served, std::uint32_t frameState, int ownTab,
                                              int settingContext, bool withBackground) {
    const int step = m_runner.GetStep();
    if (step >= 3) {
        const Components all{m_background.get(), m_commonFrame.get(), m_settingPage.get(), m_lightingPage.get()};
        if (m_runner.IsFirstFrameOfStep())
            PlayOutShown(all);
        if (AreHidden(all))
            Leave();
        return;
    }
    Component* page = step == 1   ? static_cast<Component*>(m_settingPage.get())
                      : step == 2 ? m_lightingPage.get()
                                  : nullptr;
    Component* background = step == 0 && !withBackground ? nullptr : m_background.get();
    if (m_runner.IsFirstFrameOfStep()) {
        if (step == 1 && page->IsHidden())
            m_settingPage->PlayInForContext(settingContext);
        ShowWithFrame({background, page}, frameState, step == 0 ? ownTab : CommonFrame::Option);
    }
    if (ApplyRequestedStep(page) || !AreShown({background, m_commonFrame.get(), page}))
        return;
    const CommonFrame& frame = *m_commonFrame;
    if (m_page != served)
        m_runner.ChangeStep(3);
    else if (step == 0 && frame.IsTabTapped(CommonFrame::Option))
        RequestStep(1, page);
    else if (step != 0 && frame.IsTabTapped(ownTab))
        RequestStep(0, page);
    else if (step == 1 && m_settingPage->GetSelectedTab() == 1)
        RequestStep(2, page);
    else if (step == 2 && m_lightingPage->GetPage() == 0)
        RequestStep(1, page);
}

void CSubMonitorProcess::StateMegamixStage() {
    EnableTouchMarkers(true);
    RunTabbedSettingStep(MegamixStage, CommonFrame::MegamixAndOption, CommonFrame::Megamix, 2, true);
}

void CSubMonitorProcess::StateArenaResult() {
    const std::shared_ptr<ArenaProgress> arena = GetBattleProgressData()->GetArenaProgress();
    const bool stageToCome = arena && arena->GetCurrentStageMusic().has_value();
    const std::uint32_t frameState =
        m_runner.GetStep() == 0 && !stageToCome ? CommonFrame::ResultOnly : CommonFrame::OptionAndResult;
    RunTabbedSettingStep(ArenaResult, frameState, CommonFrame::Result, 0, false);
}

// Steps: 0 showing, 1 shown, 2 the page plays out, 3 the background plays out, 4 and 5 leave with it shown.
void CSubMonitorProcess::StateCharacterSelect() {
    EnableTouchMarkers(true);
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep()) {
        case 0:
            if (first)
                PlayInHidden({m_background.get()});
            if (m_background->IsShown())
                m_runner.ChangeStep(1);
            break;
        case 1:
            if (m_page != CharacterSelect)
                m_runner.ChangeStep(2);
            break;
        case 2:
            if (m_page == Frame)
                m_runner.ChangeStep(4);
            else if (m_page == Background)
                m_runner.ChangeStep(5);
            else
                m_runner.ChangeStep(3);
            break;
        case 3:
            if (first)
                m_background->PlayOut();
            if (m_background->IsHidden())
                Leave();
            break;
        default: Leave(); break;
    }
}

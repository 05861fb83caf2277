// The page state machine. Each state shows a set of components: on the first frame of a step it plays in those that
// are hidden, so that what two states share stays on screen, and it acts on the page state only once they are all
// shown. A tab, or a page's own choice, asks for another step: the current page plays out, and the step follows when
// it is hidden. A state that does not serve the page state plays its components out and leaves.

#include <initializer_list>
#include <optional>

#include "gamedata/battle/battle_progress_data.h"
#include "scene/sub_monitor/adventure_character_page.h"
#include "scene/sub_monitor/arena_result_page.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "scene/sub_monitor/megamix_stage_page.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "scene/sub_monitor/touch_visualizer.h"

namespace {

using Component = CSubMonitorProcess::CLayerComponent;
using CommonFrame = CSubMonitorProcess::CCommonFrame;
using Components = std::initializer_list<Component*>;
using enum framework::SubMonitorPage;

// A page that no part of the game has given the process counts as shown and as hidden alike.

void PlayInHidden(Components components) {
    for (Component* component : components) {
        // The hidden test leaves alone a component that is already up, so one that the last state
        // left on screen does not start its entrance again.
        if (component && component->IsHidden())
            component->PlayIn();
    }
}

// A page that was put aside plays out too, which brings it home.
void PlayOutShown(Components components) {
    for (Component* component : components) {
        if (component && (component->IsShown() || component->IsHiddenDisplaced()))
            component->PlayOut();
    }
}

// An empty list, or one with nothing but null entries, counts as shown, so a wait on it ends at
// once. AreHidden treats such lists in the same way.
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

// Several page values share a state. A change between two of them, such as Home to HomeAtSearch,
// does not by itself make a state leave; the state has to look at m_page to notice it. A value
// without a case here goes to the idle state, which hides everything.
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

// The next state is chosen from m_page as it is now, not as it was when the play-out began, so a
// page asked for in the meantime wins.
void CSubMonitorProcess::Leave() {
    // The request is a bare number that means something else in another state's enum: 3 is Search
    // for the home group but Leaving for the tabbed states. Carried over, it would send the next
    // state to the wrong step.
    m_requestedStep.reset();
    m_runner.ChangeState(SelectStateFunction());
}

void CSubMonitorProcess::EnableTouchMarkers(bool enabled) {
    // The setting is applied once per state, so the states can call this on each of their frames.
    if (m_runner.IsFirstFrameOfState())
        m_touchVisualizer->SetEnabled(enabled);
}

// The first four values index the pages array in StateHome, so their order must match it. Leaving
// has no entry there and has to be handled before the lookup.
enum class CSubMonitorProcess::HomeStep { Home, Setting, Lighting, Search, Leaving };
enum class CSubMonitorProcess::SettingStep { Setting, Lighting, Leaving };
enum class CSubMonitorProcess::TabbedStep { Own, Setting, Lighting, Leaving };
// PageOut takes away the character page alone. Hiding then removes the background as well, while
// LeaveShown hands it on still shown.
enum class CSubMonitorProcess::CharacterStep { Showing, Shown, PageOut, Hiding, LeaveShown };

/// Asks for a step once the page that shows now has played out.
template <StateStep Step>
void CSubMonitorProcess::RequestStep(Step step, Component* current) {
    // It is kept as an int so that one member can serve the step enums of the different states;
    // ApplyRequestedStep casts it back and must be called with the same enum.
    m_requestedStep = static_cast<int>(step);
    // Null means that nothing is to be played out, either because the step has no page of its own
    // or because the caller puts the page aside itself.
    if (current)
        current->PlayOut();
}

// Returns true as long as a request was pending at the call, including the frame in which the step
// changes. The callers then stop, so no tap or page change is acted on while a page is on its way
// out.
template <StateStep Step>
bool CSubMonitorProcess::ApplyRequestedStep(const Component* current) {
    if (!m_requestedStep)
        return false;
    // A parked page counts as gone too. Without that test the megamix page, which is put aside and
    // not played out, would hold up the step for good. With no page at all the step changes at
    // once.
    if (!current || current->IsHidden() || current->IsHiddenDisplaced()) {
        m_runner.ChangeStep(static_cast<Step>(*m_requestedStep));
        m_requestedStep.reset();
    }
    return true;
}

void CSubMonitorProcess::StateIdle() {
    // Components are hidden without a play-out, so this state gives a known starting point
    // whatever was on screen before.
    if (m_runner.IsFirstFrameOfState()) {
        m_touchVisualizer->SetEnabled(false);
        for (Component* component : AllComponents()) {
            if (component)
                component->HideImmediately();
        }
    }
    // The test keeps the state from entering itself again while no page is wanted. It runs on the
    // first frame too, so a page that is already asked for does not have to wait.
    if (SelectStateFunction() != &CSubMonitorProcess::StateIdle)
        Leave();
}

// Runs the simple states, which show one component with or without the common frame. Showing leads
// to Shown, where plan.next is asked on each frame; an empty answer means stay. The step it names
// decides how much is played out before Leave picks the next state.
void CSubMonitorProcess::RunShowState(const ShowPlan& plan) {
    // Without a frame state the frame becomes a null entry, which the component lists skip, so the
    // steps below need no separate case for it.
    Component* frame = plan.frameState ? m_commonFrame.get() : nullptr;
    const Components all{plan.shown, frame};
    const ShowStep step = m_runner.GetStep<ShowStep>();
    switch (step) {
        case ShowStep::Showing:
            // The frame's state is set here even when the frame is already up, unlike in
            // ShowWithFrame. StateFrame relies on this when it returns to Showing.
            if (m_runner.IsFirstFrameOfStep()) {
                PlayInHidden({plan.shown});
                if (frame)
                    m_commonFrame->SetState(*plan.frameState);
            }
            if (AreShown(all))
                m_runner.ChangeStep(ShowStep::Shown);
            break;
        case ShowStep::Shown:
        case ShowStep::Leaving:
            if (const std::optional<ShowStep> next = plan.next(step))
                m_runner.ChangeStep(*next);
            break;
        case ShowStep::Hiding:
            if (PlayOut(all))
                Leave();
            break;
        // Removes just the part that the next state does not show. What else the plan put up stays
        // on screen, and the next state finds it already shown.
        case ShowStep::PartOut:
            if (PlayOut({plan.partOut}))
                Leave();
            break;
        case ShowStep::LeaveShown: Leave(); break;
    }
}

// Meant to be called on each frame of a step that exists for leaving. The first call starts the
// play-outs and the later ones only poll. If the components are hidden already, the first call
// returns true and the state can leave in that frame.
bool CSubMonitorProcess::PlayOut(Components components) {
    if (m_runner.IsFirstFrameOfStep())
        PlayOutShown(components);
    return AreHidden(components);
}

void CSubMonitorProcess::StateDemoLoop() {
    EnableTouchMarkers(true);
    RunShowState({.shown = m_demoLoop.get(), .next = [this](ShowStep) {
                      return m_page != DemoLoop ? std::optional(ShowStep::Hiding) : std::nullopt;
                  }});
}

void CSubMonitorProcess::StateBackground() {
    EnableTouchMarkers(true);
    RunShowState({.shown = m_background.get(), .next = [this](ShowStep) -> std::optional<ShowStep> {
                      // The states for these two pages show the same background, so it is left up
                      // and does not blink between them.
                      if (m_page == Frame || m_page == CharacterSelect)
                          return ShowStep::LeaveShown;
                      return m_page != Background ? std::optional(ShowStep::Hiding) : std::nullopt;
                  }});
}

void CSubMonitorProcess::StateFrame() {
    EnableTouchMarkers(false);
    RunShowState({.shown = m_background.get(),
                  .frameState = CommonFrame::TenKeyShuffled,
                  .next = [this](ShowStep) -> std::optional<ShowStep> {
                      // Asks for the ten-key once more while it is up. Going back to Showing sets
                      // the shuffled frame state again, while the background, already shown, is
                      // not replayed. The page must be put back to TenKey first, or each return to
                      // Shown would start another round.
                      if (m_page == TenKeyAgain) {
                          m_page = TenKey;
                          return ShowStep::Showing;
                      }
                      return m_page != TenKey ? std::optional(ShowStep::Hiding) : std::nullopt;
                  }});
}

void CSubMonitorProcess::StateBackgroundFrame() {
    EnableTouchMarkers(true);
    RunShowState({.shown = m_background.get(),
                  .frameState = CommonFrame::TenKeyStandard,
                  .partOut = m_commonFrame.get(),
                  .next = [this](ShowStep) -> std::optional<ShowStep> {
                      // Both of these pages keep the background but not the frame, so the frame
                      // alone plays out. For other pages the two go together.
                      if (m_page == Background || m_page == CharacterSelect)
                          return ShowStep::PartOut;
                      return m_page != Frame ? std::optional(ShowStep::Hiding) : std::nullopt;
                  }});
}

// Starts a step of the states that have tabs. It does nothing after the step's first frame, so
// callers may work out its arguments anew each time. The frame is used without a null check and
// must exist.
void CSubMonitorProcess::ShowWithFrame(Components components, std::uint32_t frameState, int tab) {
    if (!m_runner.IsFirstFrameOfStep())
        return;
    PlayInHidden(components);
    // A frame that is already up keeps the state it has, so moving between tabs does not restart
    // it; only the selected tab changes. A different frameState passed at that point has no
    // effect.
    if (m_commonFrame->IsHidden())
        m_commonFrame->SetState(frameState);
    m_commonFrame->SelectTab(tab);
}

// The home group's steps are its pages.
void CSubMonitorProcess::StateHome() {
    EnableTouchMarkers(true);
    // Entry with a certain page already asked for. The step is switched before the home page has
    // been started, so that page does not flash up first. Setting m_page to Home marks the wish as
    // met, and the nested update then runs on the new step and does not come in here again.
    if (m_runner.IsFirstFrameOfState() && m_runner.GetStep<HomeStep>() == HomeStep::Home && m_page != Home) {
        m_runner.ChangeStep(m_page == HomeAtSettings ? HomeStep::Setting : HomeStep::Search);
        m_page = Home;
        // The asked-for page starts in this frame, not the next.
        m_runner.Update(/*advance=*/false);
        // The nested update has already done this frame's work, so going on would do it twice.
        return;
    }
    struct StepPage {
        Component* page;
        int tab;
    };
    // Indexed by HomeStep: Search is 3 and gives the music search page. Setting and Lighting are
    // two pages under the one option tab.
    const StepPage pages[] = {{m_homePage.get(), CommonFrame::Home},
                              {m_settingPage.get(), CommonFrame::Option},
                              {m_lightingPage.get(), CommonFrame::Option},
                              {m_musicSearchPage.get(), CommonFrame::Search}};
    const HomeStep step = m_runner.GetStep<HomeStep>();
    if (step == HomeStep::Leaving) {
        // The list names the pages of all four steps, since leaving can start from whichever is
        // up. PlayOut touches just those that are shown or put aside; the others already count as
        // hidden.
        if (PlayOut({m_background.get(), m_commonFrame.get(), m_homePage.get(), m_settingPage.get(),
                     m_lightingPage.get(), m_musicSearchPage.get()})) {
            // The lane preview is switched off once everything is hidden, so it does not change
            // while the settings are still playing out. It has to happen before Leave hands over
            // to the next state.
            m_settingPage->SetLanePreviewOn(false);
            m_settingPage->SetLanePreviewEnabled(false);
            Leave();
        }
        return;
    }
    const StepPage& shown = pages[static_cast<int>(step)];
    Component* page = shown.page;
    if (m_runner.IsFirstFrameOfStep()) {
        // This must come before ShowWithFrame, which would start a hidden settings page with a
        // plain PlayIn and no context.
        if (page == m_settingPage.get() && page->IsHidden())
            m_settingPage->PlayInForContext(0);
        ShowWithFrame({m_background.get(), page}, CommonFrame::Tabs, shown.tab);
    }
    // The pending request is looked at first, because a page that is playing out is no longer
    // shown and the second test would then block the step change. After this line the step's page,
    // background and frame are all up.
    if (ApplyRequestedStep<HomeStep>(page) || !AreShown({m_background.get(), m_commonFrame.get(), page}))
        return;
    // The wish stays in m_page until its step is on screen. From the search page, HomeAtSettings
    // first plays that page out, then the Setting step plays in, and only then does m_page become
    // Home. A page outside the group leaves instead, and taps count only when m_page is plainly
    // Home.
    if (m_page == HomeAtSettings)
        step == HomeStep::Setting ? void(m_page = Home) : RequestStep(HomeStep::Setting, page);
    else if (m_page == HomeAtSearch)
        step == HomeStep::Search ? void(m_page = Home) : RequestStep(HomeStep::Search, page);
    else if (m_page != Home)
        m_runner.ChangeStep(HomeStep::Leaving);
    else
        RunHomeTaps(step, page);
}

// Reached only with the step's page fully shown and no request pending, so at most one request is
// made per frame. The order of the tests decides when several apply: a tab goes before the page's
// own choice.
void CSubMonitorProcess::RunHomeTaps(HomeStep step, Component* page) {
    const CommonFrame& frame = *m_commonFrame;
    const bool homeTab = frame.IsTabTapped(CommonFrame::Home);
    const bool searchTab = frame.IsTabTapped(CommonFrame::Search);
    switch (step) {
        case HomeStep::Home:
            if (frame.IsTabTapped(CommonFrame::Option) || m_homePage->IsButtonTapped(CSubMonitorHomePage::OptionButton))
                RequestStep(HomeStep::Setting, page);
            else if (searchTab || m_homePage->IsButtonTapped(CSubMonitorHomePage::MusicSelectButton))
                RequestStep(HomeStep::Search, page);
            break;
        // Lighting is opened from within the settings page and left from within its own: selected
        // tab 1 leads there, page 0 leads back. The option tab does nothing here because both
        // steps already belong to it.
        case HomeStep::Setting:
        case HomeStep::Lighting:
            if (homeTab)
                RequestStep(HomeStep::Home, page);
            else if (searchTab)
                RequestStep(HomeStep::Search, page);
            else if (step == HomeStep::Setting && m_settingPage->GetSelectedTab() == 1)
                RequestStep(HomeStep::Lighting, page);
            else if (step == HomeStep::Lighting && m_lightingPage->GetPage() == 0)
                RequestStep(HomeStep::Setting, page);
            break;
        case HomeStep::Search:
        case HomeStep::Leaving:
            if (homeTab)
                RequestStep(HomeStep::Home, page);
            else if (frame.IsTabTapped(CommonFrame::Option))
                RequestStep(HomeStep::Setting, page);
            break;
    }
}

void CSubMonitorProcess::StateSetting10() {
    RunSettingState({PlayLimitedSettings}, 2, CommonFrame::OptionOnly, false);
}

void CSubMonitorProcess::StateSetting13() {
    // Two pages are served, so a change between CourseSettings and Settings does not leave the
    // state. This is also the one settings state that clears the lane preview on its way out.
    RunSettingState({CourseSettings, Settings}, 0, CommonFrame::OptionOnlyInCourse, true);
}

void CSubMonitorProcess::StateSetting14() {
    RunSettingState({PlaySettings}, 1, CommonFrame::OptionOnly, false);
}

// Shared by the states that show nothing but the option pages. It moves between settings and
// lighting as the home group does, and leaves when m_page is no longer in served. The context goes
// to the settings page as it plays in.
void CSubMonitorProcess::RunSettingState(std::initializer_list<framework::SubMonitorPage> served, int context,
                                         std::uint32_t frameState, bool clearsPreview) {
    EnableTouchMarkers(true);
    const bool serving = std::find(served.begin(), served.end(), m_page) != served.end();
    const SettingStep step = m_runner.GetStep<SettingStep>();
    if (step == SettingStep::Leaving) {
        if (PlayOut({m_background.get(), m_commonFrame.get(), m_settingPage.get(), m_lightingPage.get()})) {
            if (clearsPreview) {
                m_settingPage->SetLanePreviewOn(false);
                m_settingPage->SetLanePreviewEnabled(false);
            }
            Leave();
        }
        return;
    }
    const bool setting = step == SettingStep::Setting;
    // One branch is cast to the base class because the two page types have no common type of their
    // own for the conditional.
    Component* page = setting ? static_cast<Component*>(m_settingPage.get()) : m_lightingPage.get();
    if (m_runner.IsFirstFrameOfStep()) {
        if (setting && page->IsHidden())
            m_settingPage->PlayInForContext(context);
        ShowWithFrame({m_background.get(), page}, frameState, CommonFrame::Option);
    }
    if (ApplyRequestedStep<SettingStep>(page) || !AreShown({m_background.get(), m_commonFrame.get(), page}))
        return;
    // A page change goes before the pages' own choices. If a request is already running, the
    // change waits until the requested page has come up.
    if (!serving)
        m_runner.ChangeStep(SettingStep::Leaving);
    else if (setting && m_settingPage->GetSelectedTab() == 1)
        RequestStep(SettingStep::Lighting, page);
    else if (!setting && m_lightingPage->GetPage() == 0)
        RequestStep(SettingStep::Setting, page);
}

// A battle's own step shows its page; without one, the frame alone. The megamix page is put aside, not played out,
// while the option pages show, so that the candidates that the battle gave it are still there when it comes back.
void CSubMonitorProcess::RunTabbedSettingStep(framework::SubMonitorPage served, std::uint32_t frameState, int ownTab,
                                              int settingContext, bool withBackground, CLayerComponent* ownPage) {
    // Three steps share the screen: the battle's own page, the settings and the lighting. ownPage
    // may be null; the lists skip it, and a request made from the Own step is then applied on the
    // next frame without waiting.
    const TabbedStep step = m_runner.GetStep<TabbedStep>();
    if (step == TabbedStep::Leaving) {
        if (PlayOut({m_background.get(), m_commonFrame.get(), m_settingPage.get(), m_lightingPage.get(), ownPage}))
            Leave();
        return;
    }
    const bool own = step == TabbedStep::Own;
    // True for the megamix page alone. The null test matters because a missing megamix page would
    // otherwise equal a missing ownPage.
    const bool parks = ownPage && ownPage == m_megamixPage.get();
    Component* page = step == TabbedStep::Setting    ? static_cast<Component*>(m_settingPage.get())
                      : step == TabbedStep::Lighting ? m_lightingPage.get()
                                                     : ownPage;
    // Null leaves the background out of both the play-in and the wait for the Own step. The option
    // pages bring it in themselves on their first frame.
    Component* background = own && !withBackground ? nullptr : m_background.get();
    if (m_runner.IsFirstFrameOfStep()) {
        if (step == TabbedStep::Setting && page->IsHidden())
            m_settingPage->PlayInForContext(settingContext);
        // A parked page is not hidden, so PlayInHidden would pass it over and the step would wait
        // for it without end. On the first visit the page is hidden and plays in the normal way.
        if (own && parks && !page->IsHidden())
            m_megamixPage->Unpark();
        ShowWithFrame({background, page}, frameState, own ? ownTab : CommonFrame::Option);
    }
    if (ApplyRequestedStep<TabbedStep>(page) || !AreShown({background, m_commonFrame.get(), page}))
        return;
    const CommonFrame& frame = *m_commonFrame;
    if (m_page != served)
        m_runner.ChangeStep(TabbedStep::Leaving);
    else if (own && frame.IsTabTapped(CommonFrame::Option) && parks) {
        // Null keeps RequestStep from playing the page out, since Park moves it away instead. The
        // wait still happens: ApplyRequestedStep is given the megamix page on the next frames and
        // holds the step until the page reports that it is put aside.
        RequestStep(TabbedStep::Setting, nullptr);
        m_megamixPage->Park();
    } else if (own && frame.IsTabTapped(CommonFrame::Option))
        RequestStep(TabbedStep::Setting, page);
    else if (!own && frame.IsTabTapped(ownTab))
        RequestStep(TabbedStep::Own, page);
    else if (step == TabbedStep::Setting && m_settingPage->GetSelectedTab() == 1)
        RequestStep(TabbedStep::Lighting, page);
    else if (step == TabbedStep::Lighting && m_lightingPage->GetPage() == 0)
        RequestStep(TabbedStep::Setting, page);
}

void CSubMonitorProcess::StateMegamixStage() {
    EnableTouchMarkers(true);
    RunTabbedSettingStep(MegamixStage, CommonFrame::MegamixAndOption, CommonFrame::Megamix, 2, true,
                         m_megamixPage.get());
}

void CSubMonitorProcess::StateArenaResult() {
    const std::shared_ptr<ArenaProgress> arena = GetBattleProgressData()->GetArenaProgress();
    // Also false when there is no arena progress at all.
    const bool stageToCome = arena && arena->GetCurrentStageMusic().has_value();
    // Without a stage to come, the result is shown with a frame that has no option tab. The value
    // is worked out on each frame, but ShowWithFrame uses it only when it brings in a hidden
    // frame.
    const std::uint32_t frameState = m_runner.GetStep<TabbedStep>() == TabbedStep::Own && !stageToCome
                                         ? CommonFrame::ResultOnly
                                         : CommonFrame::OptionAndResult;
    RunTabbedSettingStep(ArenaResult, frameState, CommonFrame::Result, 0, false, m_arenaResultPage.get());
}

// The page plays out first; the background stays for the next page where that shows it too.
void CSubMonitorProcess::StateCharacterSelect() {
    EnableTouchMarkers(true);
    switch (m_runner.GetStep<CharacterStep>()) {
        case CharacterStep::Showing:
            if (m_runner.IsFirstFrameOfStep())
                PlayInHidden({m_background.get(), m_characterPage.get()});
            // Waits for the background alone, so the character page may still be playing in when
            // the Shown step begins.
            if (AreShown({m_background.get()}))
                m_runner.ChangeStep(CharacterStep::Shown);
            break;
        case CharacterStep::Shown:
            if (m_page != CharacterSelect)
                m_runner.ChangeStep(CharacterStep::PageOut);
            break;
        case CharacterStep::PageOut:
            // The way out is chosen when the page has gone, from m_page at that moment. Frame and
            // Background show the same background, so it is left up for them; for other pages it
            // plays out next.
            if (PlayOut({m_characterPage.get()}))
                m_runner.ChangeStep(m_page == Frame || m_page == Background ? CharacterStep::LeaveShown
                                                                            : CharacterStep::Hiding);
            break;
        case CharacterStep::Hiding:
            if (PlayOut({m_background.get()}))
                Leave();
            break;
        case CharacterStep::LeaveShown: Leave(); break;
    }
}

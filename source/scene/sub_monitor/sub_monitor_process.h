#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/process.h"
#include "framework/sub_monitor.h"
#include "platform/state_machine.h"

/// Runs the touch screen for the whole life of the program: scenes ask for a page state, and the state machine plays
/// out what is shown and plays in what the new state shows. It runs on both cabinets, since it holds the lane speed
/// and the on-screen ten-key; only the newer one has a screen to show it on. Main thread only.
class CSubMonitorProcess final : public CProcess, public framework::ISubMonitor {
public:
    class CLayerComponent;
    class CDemoLoopLayer;
    class CSubMonitorBG;
    class CTouchVisualizer;
    class CCommonFrame;
    class CSubMonitorHomePage;
    class CSubMonitorSettingPageImpl;
    class CSubMonitorLightingPage;
    class CSubMonitorMusicSearchPageImpl;
    class CSubMonitorMegamixStageMainImpl;
    class CSubMonitorArenaResultPage;
    class CSubMonitorPawAdvCharacterSelectImpl;

    CSubMonitorProcess();
    ~CSubMonitorProcess() override;

    bool Attach() override;
    void Detach() override;
    void Update() override;
    void Draw() override;

    void RequestPage(framework::SubMonitorPage page) override;
    framework::SubMonitorPage GetPreviousPage() const override { return m_previousPage; }
    void ResetPages() override;
    std::optional<int> GetTriggeredFrameKey() const override;
    framework::ISubMonitorSettingPage& GetSettingPage() override;
    framework::ISubMonitorMusicSearchPage& GetMusicSearchPage() override;
    void CollectPageTexts(framework::SubMonitorPage page, std::vector<std::string>& texts) const override;
    framework::ISubMonitorMegamixStagePage* GetMegamixStagePage() override;
    framework::ISubMonitorAdventureCharacterPage* GetAdventureCharacterPage() override;

    framework::SubMonitorPage GetPage() const { return m_page; }
    CCommonFrame* GetCommonFrame() const { return m_commonFrame.get(); }
    CSubMonitorBG* GetBackground() const { return m_background.get(); }
    CDemoLoopLayer* GetDemoLoop() const { return m_demoLoop.get(); }
    CSubMonitorHomePage* GetHomePage() const { return m_homePage.get(); }
    CSubMonitorSettingPageImpl* GetSettingPageImpl() const { return m_settingPage.get(); }
    CSubMonitorLightingPage* GetLightingPage() const { return m_lightingPage.get(); }
    CSubMonitorMusicSearchPageImpl* GetMusicSearchPageImpl() const { return m_musicSearchPage.get(); }
    CTouchVisualizer* GetTouchVisualizer() const { return m_touchVisualizer.get(); }
    CSubMonitorPawAdvCharacterSelectImpl* GetCharacterPageImpl() const { return m_characterPage.get(); }

private:
    using State = StateFuncRunner<CSubMonitorProcess>::State;
    static constexpr int kComponentCount = 10;
    using ComponentList = std::array<CLayerComponent*, kComponentCount>;

    /// Makes the first page that is not made yet; false when there is none.
    bool BuildNextPage();
    void BuildPages();
    /// Every component in the order of their updates and draws; those that are not made yet are null.
    ComponentList AllComponents() const;
    State SelectStateFunction() const;
    void Leave();
    void EnableTouchMarkers(bool enabled);

    // One state function for each family of page states; their steps are described where they are defined.
    void StateIdle();
    void StateDemoLoop();
    void StateBackground();
    void StateFrame();
    void StateBackgroundFrame();
    void StateHome();
    void StateSetting10();
    void StateSetting13();
    void StateSetting14();
    void StateMegamixStage();
    void StateArenaResult();
    void StateCharacterSelect();

    enum class HomeStep;
    enum class SettingStep;
    enum class TabbedStep;
    enum class CharacterStep;
    enum class ShowStep { Showing, Shown, Leaving, Hiding, PartOut, LeaveShown };

    /// A page state that shows one component, and the common frame in a state of its own where one is given. Once they
    /// are shown, `next` names the step that follows: Hiding plays them all out, PartOut only `partOut`, LeaveShown
    /// leaves them as they are, and Leaving asks `next` again a frame later.
    struct ShowPlan {
        CLayerComponent* shown = nullptr;
        std::optional<std::uint32_t> frameState;
        CLayerComponent* partOut = nullptr;
        std::function<std::optional<ShowStep>(ShowStep)> next;
    };
    void RunShowState(const ShowPlan& plan);
    /// Plays out those that are shown on the first frame of a step; true once they are all hidden.
    bool PlayOut(std::initializer_list<CLayerComponent*> components);

    void RunHomeTaps(HomeStep step, CLayerComponent* page);
    void RunSettingState(std::initializer_list<framework::SubMonitorPage> served, int context, std::uint32_t frameState,
                         bool clearsPreview);
    void RunTabbedSettingStep(framework::SubMonitorPage served, std::uint32_t frameState, int ownTab,
                              int settingContext, bool withBackground, CLayerComponent* ownPage = nullptr);
    /// Plays in those of the components that are hidden, and sets the frame, on the first frame of a step.
    void ShowWithFrame(std::initializer_list<CLayerComponent*> components, std::uint32_t frameState, int tab);
    template <StateStep Step>
    void RequestStep(Step step, CLayerComponent* current);
    /// True while a requested step waits for the current page to hide.
    template <StateStep Step>
    bool ApplyRequestedStep(const CLayerComponent* current);

    StateFuncRunner<CSubMonitorProcess> m_runner;
    framework::SubMonitorPage m_page = framework::SubMonitorPage::Reset;
    framework::SubMonitorPage m_previousPage = framework::SubMonitorPage::Reset;
    std::optional<int> m_requestedStep;
    bool m_attachFrame = false;

    std::unique_ptr<CTouchVisualizer> m_touchVisualizer;
    std::unique_ptr<CDemoLoopLayer> m_demoLoop;
    std::unique_ptr<CCommonFrame> m_commonFrame;
    std::unique_ptr<CSubMonitorBG> m_background;
    std::unique_ptr<CSubMonitorHomePage> m_homePage;
    std::unique_ptr<CSubMonitorSettingPageImpl> m_settingPage;
    std::unique_ptr<CSubMonitorLightingPage> m_lightingPage;
    std::unique_ptr<CSubMonitorMusicSearchPageImpl> m_musicSearchPage;
    std::unique_ptr<CSubMonitorMegamixStageMainImpl> m_megamixPage;
    std::unique_ptr<CSubMonitorArenaResultPage> m_arenaResultPage;
    std::unique_ptr<CSubMonitorPawAdvCharacterSelectImpl> m_characterPage;
};

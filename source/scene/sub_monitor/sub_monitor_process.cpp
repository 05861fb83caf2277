#include "scene/sub_monitor/sub_monitor_process.h"

#include <utility>

#include "gamedata/rules/play_options.h"
#include "qzio/hub/device_hub.h"
#include "scene/sub_monitor/adventure_character_page.h"
#include "scene/sub_monitor/arena_result_page.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "scene/sub_monitor/megamix_stage_page.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/touch_visualizer.h"

CSubMonitorProcess::CSubMonitorProcess() = default;
CSubMonitorProcess::~CSubMonitorProcess() = default;

bool CSubMonitorProcess::Attach() {
    m_touchVisualizer = std::make_unique<CTouchVisualizer>();
    m_demoLoop = std::make_unique<CDemoLoopLayer>();
    m_commonFrame = std::make_unique<CCommonFrame>();
    m_background = std::make_unique<CSubMonitorBG>();
    m_attachFrame = true;
    // A page asked for before the attach is shown from the first state on, so every page is made now.
    if (m_page != framework::SubMonitorPage::Reset)
        BuildPages();
    IO::GetDeviceHub().SetScreenTenKey(&m_commonFrame->GetTenKey());
    m_runner.Start(this, &CSubMonitorProcess::StateIdle);
    return true;
}

bool CSubMonitorProcess::BuildNextPage() {
    if (!m_commonFrame)
        return false;
    CCommonFrame& frame = *m_commonFrame;
    if (!m_homePage)
        m_homePage = std::make_unique<CSubMonitorHomePage>(frame);
    else if (!m_settingPage)
        m_settingPage = std::make_unique<CSubMonitorSettingPageImpl>(frame);
    else if (!m_lightingPage)
        m_lightingPage = std::make_unique<CSubMonitorLightingPage>(frame);
    else if (!m_musicSearchPage)
        m_musicSearchPage = std::make_unique<CSubMonitorMusicSearchPageImpl>();
    else if (!m_megamixPage)
        m_megamixPage = std::make_unique<CSubMonitorMegamixStageMainImpl>(frame);
    else if (!m_arenaResultPage)
        m_arenaResultPage = std::make_unique<CSubMonitorArenaResultPage>();
    else if (!m_characterPage)
        m_characterPage = std::make_unique<CSubMonitorPawAdvCharacterSelectImpl>(frame);
    else
        return false;
    return true;
}

void CSubMonitorProcess::BuildPages() {
    while (BuildNextPage()) {
    }
}

CSubMonitorProcess::ComponentList CSubMonitorProcess::AllComponents() const {
    return {m_demoLoop.get(),        m_commonFrame.get(),  m_background.get(),      m_homePage.get(),
            m_settingPage.get(),     m_lightingPage.get(), m_musicSearchPage.get(), m_megamixPage.get(),
            m_arenaResultPage.get(), m_characterPage.get()};
}

void CSubMonitorProcess::Detach() {
    IO::GetDeviceHub().SetScreenTenKey(nullptr);
    m_arenaResultPage.reset();
    m_characterPage.reset();
    m_megamixPage.reset();
    m_musicSearchPage.reset();
    m_lightingPage.reset();
    m_settingPage.reset();
    m_homePage.reset();
    m_background.reset();
    m_commonFrame.reset();
    m_demoLoop.reset();
    m_touchVisualizer.reset();
}

void CSubMonitorProcess::Update() {
    if (!m_commonFrame)
        return;
    // The pages are made one a frame after the attach's, or all at once when one is asked for.
    if (!std::exchange(m_attachFrame, false))
        BuildNextPage();
    m_runner.Update();
    m_touchVisualizer->Update();
    for (CLayerComponent* component : AllComponents()) {
        if (component)
            component->Update();
    }
}

void CSubMonitorProcess::Draw() {
    if (!m_commonFrame)
        return;
    for (CLayerComponent* component : AllComponents()) {
        if (component)
            component->Draw();
    }
}

void CSubMonitorProcess::RequestPage(framework::SubMonitorPage page) {
    using enum framework::SubMonitorPage;
    if (page == TenKeyAgain && m_page != TenKey)
        page = TenKey;
    if (page != m_page && page != TenKeyAgain)
        m_previousPage = m_page;
    m_page = page;
    if (!m_commonFrame)
        return;
    BuildPages();
    if (page == Reset) {
        if (m_megamixPage)
            m_megamixPage->Clear();
        m_runner.ChangeState(&CSubMonitorProcess::StateIdle);
        Update();
        Draw();
        return;
    }
    const bool fromHomeGroup =
        m_previousPage == Home || m_previousPage == HomeAtSettings || m_previousPage == HomeAtSearch;
    if ((page == Home && !fromHomeGroup) || page == CourseSettings) {
        if (const int stored = GetPlayOptionHiSpeed())
            m_settingPage->SetLaneSpeed(stored);
        m_settingPage->SetLanePreviewEnabled(false);
    }
}

void CSubMonitorProcess::ResetPages() {
    RequestPage(framework::SubMonitorPage::Reset);
    if (m_settingPage)
        m_settingPage->Reset();
}

std::optional<int> CSubMonitorProcess::GetTriggeredFrameKey() const {
    return m_commonFrame ? m_commonFrame->GetTenKey().GetTriggeredKey() : std::nullopt;
}

framework::ISubMonitorSettingPage& CSubMonitorProcess::GetSettingPage() {
    BuildPages();
    return *m_settingPage;
}

framework::ISubMonitorMusicSearchPage& CSubMonitorProcess::GetMusicSearchPage() {
    BuildPages();
    return *m_musicSearchPage;
}

void CSubMonitorProcess::CollectPageTexts(framework::SubMonitorPage page, std::vector<std::string>& texts) const {
    if (page == framework::SubMonitorPage::ArenaResult)
        CSubMonitorArenaResultPage::CollectTexts(texts);
}

framework::ISubMonitorMegamixStagePage* CSubMonitorProcess::GetMegamixStagePage() {
    BuildPages();
    return m_megamixPage.get();
}

framework::ISubMonitorAdventureCharacterPage* CSubMonitorProcess::GetAdventureCharacterPage() {
    BuildPages();
    return m_characterPage.get();
}

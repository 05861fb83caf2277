#include "scene/sub_monitor/sub_monitor_process.h"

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
    m_homePage = std::make_unique<CSubMonitorHomePage>(*m_commonFrame);
    m_settingPage = std::make_unique<CSubMonitorSettingPageImpl>(*m_commonFrame);
    m_lightingPage = std::make_unique<CSubMonitorLightingPage>(*m_commonFrame);
    m_musicSearchPage = std::make_unique<CSubMonitorMusicSearchPageImpl>();
    m_megamixPage = std::make_unique<CSubMonitorMegamixStageMainImpl>(*m_commonFrame);
    m_arenaResultPage = std::make_unique<CSubMonitorArenaResultPage>();
    m_characterPage = std::make_unique<CSubMonitorPawAdvCharacterSelectImpl>(*m_commonFrame);
    IO::GetDeviceHub().SetScreenTenKey(&m_commonFrame->GetTenKey());
    m_runner.Start(this, &CSubMonitorProcess::StateIdle);
    return true;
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
    m_runner.Update();
    m_touchVisualizer->Update();
    for (CLayerComponent* component : std::initializer_list<CLayerComponent*>{
             m_demoLoop.get(), m_commonFrame.get(), m_background.get(), m_homePage.get(), m_settingPage.get(),
             m_lightingPage.get(), m_musicSearchPage.get(), m_megamixPage.get(), m_arenaResultPage.get(),
             m_characterPage.get()})
        component->Update();
}

void CSubMonitorProcess::Draw() {
    if (!m_commonFrame)
        return;
    for (CLayerComponent* component : std::initializer_list<CLayerComponent*>{
             m_demoLoop.get(), m_commonFrame.get(), m_background.get(), m_homePage.get(), m_settingPage.get(),
             m_lightingPage.get(), m_musicSearchPage.get(), m_megamixPage.get(), m_arenaResultPage.get(),
             m_characterPage.get()})
        component->Draw();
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
    return *m_settingPage;
}

framework::ISubMonitorMusicSearchPage& CSubMonitorProcess::GetMusicSearchPage() {
    return *m_musicSearchPage;
}

framework::ISubMonitorMegamixStagePage* CSubMonitorProcess::GetMegamixStagePage() {
    return m_megamixPage.get();
}

framework::ISubMonitorAdventureCharacterPage* CSubMonitorProcess::GetAdventureCharacterPage() {
    return m_characterPage.get();
}

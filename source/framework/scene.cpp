#include "framework/scene.h"

#include "framework/frame_time.h"
#include "framework/scene_host.h"
#include "framework/sub_monitor.h"
#include "framework/test_mode.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"

void CScene::EndUpdate(bool childReturned) {
    // A scene's first frames are long because it loads, which is no fault.
    constexpr std::uint32_t kUnmeasuredFrames = 10;

    ++m_frameCount;
    m_fade.Update();
    framework::GetFrameTimeStats().EndFrame(!childReturned && m_frameCount > kUnmeasuredFrames);
}

void CScene::CheckTestSwitch() {
    framework::TestModeState& testMode = framework::GetTestModeState();
    // A scene that keeps updating under its child leaves the unwinding to that, which would otherwise be left behind.
    if (!testMode.switchEnabled || IsWaitingForChild() || !GetHost().IsTestSwitchPressed())
        return;
    if (!ReturnTo(framework::SceneId::MainFlow))
        return;
    testMode.requested = true;
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->ResetPages();
}

void CScene::ReleaseScreen(bool releaseLayers) {
    framework::GetTestModeState().switchEnabled = true;
    if (releaseLayers)
        GetHost().ReleaseSceneGraphics();
}

void CScene::SaveSwitchCounters() {
    if (const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>())
        gamedata::QueueCabinetBlock(settings->switchCounters);
}

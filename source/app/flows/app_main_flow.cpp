#include "app/flows/app_main_flow.h"

#include "app/scene_start.h"
#include "framework/frame_time.h"
#include "framework/memory_marks.h"
#include "framework/process_mail.h"
#include "framework/test_mode.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "io/coins.h"
#include "io/pads.h"
#include "io/volumes.h"
#include "network/service/request_core.h"
#include "network/service/server_data_updater.h"
#include "print/real_generator_game_data.h"

namespace {

constexpr SceneId kResidentProcesses[] = {SceneId::SerialNumberDisplay, SceneId::SerialNumberDisplay2,
                                          SceneId::CreditDisplay,       SceneId::NetworkInformation,
                                          SceneId::SceneCross,          SceneId::SubMonitor};
constexpr std::int64_t kLongFrameMs = 300;

}  // namespace

bool CAppMainFlow::OnAttach(const SceneValue&) {
    GetMemoryMarks().SetEnabled(true);
    InitServiceRequests();
    InstallPrintQueue();
    CreateGameDataRegistry();
    FinishBackupDataInitialization();
    IOUtility::SetCoinCounterEnabled(true);
    IOUtility::CreateKnobTickPads();
    GetFrameTimeStats().longFrameThresholdMs = kLongFrameMs;
    GetFrameTimeStats().Restart();
    for (const SceneId resident : kResidentProcesses)
        GetMail().Send(resident, ProcessMailKind::Create);
    ResetAllGameData();
    GetBattleProgressData()->Reset();
    CServerDataUpdater::GetInstance().QueueUpdateTasks();

    auto& closingWatch = ShopClosingUtilitySpace::GetShopClosingWatch();
    closingWatch.SetActive(true);
    closingWatch.Reset();
    const SoundSettings& sound = GameData<CCabinetSettingGameData>().sound;
    IOUtility::ApplyOutputVolumes(sound.volume, sound.wooferVolume);
    GetTestModeState().requested = false;
    GetTestModeState().switchEnabled = true;
    return true;
}

void CAppMainFlow::OnDetach() {
    DestroyGameDataRegistry();
}

void CAppMainFlow::OnUpdate(bool, const SceneValue&) {
    if (!CServerDataUpdater::GetInstance().IsIdle())
        return;
    MarkBootFinished();
    if (const std::optional<SceneStart> start = TakeSceneStart())
        ChangeChild(start->id, start->param);
}

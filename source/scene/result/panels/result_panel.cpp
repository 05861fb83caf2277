#include "scene/result/panels/result_panel.h"

#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/shutter.h"

namespace scene {

bool ResultPanelBase::CloseShutter(bool first) {
    if (first) {
        CtrlSdNameSpace2::CtrlSound::Play(Sound::Bank::System, kLeaveSound);
        ui::GetShutter().PlayIn(true);
    }
    return ui::GetShutter().IsClosed();
}

void ResultPanelBase::KeepOwnHiscore(std::int32_t score, std::int32_t exScore) {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (stage && gamedata::GetPlayerInfo().hasCard)
        gamedata::GameData<CMusicHiscoreGameData>().MergeOwnHiscore(stage->musicId, stage->difficulty, score, exScore);
}

}  // namespace scene

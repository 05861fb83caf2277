/*
 * Gives the main result panels their shared steps for leaving, keeping a hiscore and loading
 * packages. The steps use no panel's own fields, only the game's shared services.
 */
#include "scene/result/panels/result_panel.h"

#include "framework/data_error.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/packages/package_loading.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/shutter.h"

namespace scene {

// Pass true once, then poll with false: each true plays the sound and starts the shutter again.
bool ResultPanelBase::CloseShutter(bool first) {
    if (first) {
        CtrlSdNameSpace2::CtrlSound::Play(Sound::Bank::System, kLeaveSound);
        ui::GetShutter().PlayIn(true);
    }
    return ui::GetShutter().IsClosed();
}

void ResultPanelBase::KeepOwnHiscore(std::int32_t score, std::int32_t exScore) {
    // Without a stage record there is no chart to keep the scores under, so nothing is merged.
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (stage && gamedata::GetPlayerInfo().hasCard)
        gamedata::GameData<CMusicHiscoreGameData>().MergeOwnHiscore(stage->musicId, stage->difficulty, score, exScore);
}

void ResultPanelBase::LoadPanelPackages(std::span<const int> packages) {
    for (const int id : packages) {
        // Logged before the load, so the last id in the log is the package being loaded.
        ShutterLog::Printf("pid:%d", id);
        if (!GraphicUtility::LoadIfs(id))
            framework::RecordDataError(framework::DataErrorKind::Graphic);
    }
}

}  // namespace scene

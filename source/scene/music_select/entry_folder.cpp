/*
 * Picks the folder that music select opens on and records what the player has thereby seen. The
 * tests in ChooseFolder run in order of priority, and the first that applies wins. The stored
 * folder is the fallback, and the result goes through NoteZudaRozudFolderSeen whichever test chose
 * it.
 */
#include "scene/music_select/entry_folder.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "scene/music_select/model/save_ids.h"
#include "scene/music_select/model/zuda_rozud_intro.h"

namespace MusicSelect {
namespace {

constexpr int kTopFolder = 0;
constexpr int kGeneratorFirstFolder = 138;
constexpr int kBeginnerFolder = 160;
constexpr int kWeeklyFolder = 205;

int ChooseFolder(const ZudaRozudIntro& intro) {
    // A converted folder below 0 becomes the top folder.
    const int stored = std::max(ConvertSaveIdToFolder(gamedata::GetPlayerSettings().narrowDown), kTopFolder);
    if (gamedata::GetOperationMode() == gamedata::OperationMode::Tournament)
        return kTopFolder;
    if (intro.IsShown())
        return intro.opensCourse ? FolderId::kZudaRozud + 1 + intro.course : stored;
    if (GetCurrentStageType(false) == gamedata::StageType::First &&
        CurrentGameMode() == gamedata::GameMode::ZudorizidiRuzurazo)
        return kGeneratorFirstFolder;
    // This comes before the weekly test, so a first-time player's weekly challenge is not marked
    // as seen and can still open later.
    if (gamedata::GetPlayerInfo().playCount == 0)
        return kBeginnerFolder;
    const auto& weekly = gamedata::GameData<CCommonGameData>().weeklyMusics;
    // The empty list must leave here, because std::ranges::max needs at least one element.
    if (CurrentGameMode() == gamedata::GameMode::MegamixBattle || weekly.empty())
        return stored;
    const int newest = std::ranges::max(weekly, {}, &gamedata::WeeklyMusic::week_id).week_id;
    if (newest <= gamedata::GetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge))
        return stored;
    // Storing the newest week makes the test above fail next time, so one week opens this folder
    // once; a higher week_id opens it again.
    gamedata::SetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge, newest);
    return kWeeklyFolder;
}

}  // namespace

int ChooseEntryFolder(const ZudaRozudIntro& intro) {
    const int folder = ChooseFolder(intro);
    NoteZudaRozudFolderSeen(folder);
    return folder;
}

}  // namespace MusicSelect

/*
 * Decides from the player's stored parameters whether a course is introduced, and writes the
 * decision back at once. TakeZudaRozudIntro rules out courses and plays that do not qualify, then
 * weighs what was seen and how often. A result that is shown has already been counted, so it
 * should be taken once per music select. NoteZudaRozudFolderSeen raises the newest seen course
 * that later decisions compare against.
 */
#include "scene/music_select/model/zuda_rozud_intro.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace MusicSelect {
namespace {

constexpr std::uint32_t kFullBlasterEnergy = 10000;
constexpr int kWhiteCourse = 9;
constexpr int kFirstBlueCourse = 7;

/// The Zuda Rozud is open to this play: alone, in a full start of an ordinary mode, with the blaster gauge to spend.
bool IsZudaRozudAvailable(bool matchingOpen) {
    const gamedata::GameMode mode = CurrentGameMode();
    const gamedata::StartType start = CurrentStartType();
    // The mode test is a range, so it depends on the order of the GameMode values.
    if (matchingOpen || start == gamedata::StartType::Light ||
        (mode >= gamedata::GameMode::PremiumTime && mode <= gamedata::GameMode::SingleBattle))
        return false;
    // A Blaster start passes without a look at the energy or the operation mode.
    return start == gamedata::StartType::Blaster ||
           (gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
            gamedata::GetPlayerInfo().blasterEnergy >= kFullBlasterEnergy);
}

bool HasPlayedZudaRozudStage() {
    return std::ranges::any_of(gamedata::GetStageResults().GetStages(),
                               [](const StageRecord& stage) { return stage.zudaRozudEntry != 0; });
}

}  // namespace

int ZudaRozudIntro::GetPackage() const {
    const auto& [red, blue, white] = kZudaRozudIntroPackages;
    // Tested first, because course 9 would also pass the blue test below.
    if (course == kWhiteCourse)
        return white;
    return course >= kFirstBlueCourse ? blue : red;
}

ZudaRozudIntro TakeZudaRozudIntro(bool matchingOpen) {
    using namespace gamedata::Param;
    const int course = GetLastOpenZudaRozudCourse();
    if (course < kFirstIntroducedZudaRozudCourse || !IsZudaRozudAvailable(matchingOpen) || HasPlayedZudaRozudStage())
        return {};
    const int newestSeen = gamedata::GetPlayerParam(ZudaRozudNewestIntroCourse);
    const int lastIntroduced = GetPlayerOptionParam(ZudaRozudLastIntroCourse, gamedata::kNoZudaRozudCourse);
    const int shown = gamedata::GetPlayerParam(ZudaRozudIntroCount[course]);
    // A course newer than the newest seen passes whatever its count. Course 5 already seen passes
    // if another course was introduced last and it was shown fewer than 20 times.
    if (newestSeen >= course && (lastIntroduced == course || shown >= kMostZudaRozudIntroductions))
        return {};

    ZudaRozudIntro intro;
    intro.course = course;
    intro.opensCourse = shown < kMostZudaRozudIntroductions || course > newestSeen;
    // The parameter holds the course plus one: course 3 counts as told of from 4 on. It is written
    // only when that raises it.
    intro.newCourse = gamedata::GetPlayerParam(ZudaRozudNewestInfoCourse) < course + 1;
    gamedata::AddPlayerParam(ZudaRozudIntroCount[course]);
    SetPlayerOptionParam(ZudaRozudLastIntroCourse, course);
    if (intro.newCourse)
        gamedata::SetPlayerParam(ZudaRozudNewestInfoCourse, course + 1);
    return intro;
}

void NoteZudaRozudFolderSeen(int folderId) {
    const int course = GetZudaRozudFolderIndex(folderId);
    // Opening an older course's folder leaves the stored value alone.
    if (course > gamedata::GetPlayerParam(gamedata::Param::ZudaRozudNewestIntroCourse))
        gamedata::SetPlayerParam(gamedata::Param::ZudaRozudNewestIntroCourse, course);
}

}  // namespace MusicSelect

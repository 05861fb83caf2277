/*
 * Keeps the choice of a skill course as three numbers in the player's info: course, season and
 * skill type. Each later step looks the course up again from those numbers, so no pointer to it is
 * stored. Preparing a stage takes the track from that course and the gauge from the stage before
 * it. A finished course is merged into the player's bests, which the two state queries at the end
 * read through the same record database.
 */
#include "gamedata/progress/skill_course.h"

#include <algorithm>

#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace {

// Bests are raised in this season as well as in the season played.
constexpr int kFirstSeason = 1;

// The result may be null, so callers check it before use.
std::shared_ptr<SkillAnalyzer::CRecordDatabase> RecordsOf(int skillType) {
    return gamedata::GameData<SkillAnalyzerGameData>().GetRecordDatabase(skillType);
}

}  // namespace

void SelectSkillCourse(int courseId, int season, int skillType) {
    // An unknown course leaves the earlier choice as it was, since all three numbers are written
    // together only after the lookup succeeds.
    if (!gamedata::GameData<CSkillAnalyzerCourseData>().FindCourse(skillType, season, courseId))
        return;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.selectedCourseId = courseId;
    player.selectedCourseSeason = season;
    player.selectedCourseSkillType = skillType;
}

const SkillCourse* GetSelectedSkillCourse() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    return gamedata::GameData<CSkillAnalyzerCourseData>().FindCourse(
        player.selectedCourseSkillType, player.selectedCourseSeason, player.selectedCourseId);
}

std::optional<GameMusicData> PrepareStagePlayData(int stage) {
    const SkillCourse* course = GetSelectedSkillCourse();
    if (!course)
        return std::nullopt;
    // A stage outside the course's tracks falls back to the first one: stage -1 plays track 0. The
    // stage number itself is still passed on unchanged below.
    const SkillCourse::Track& track = course->tracks[stage >= 0 && stage < gamedata::kCourseTrackCount ? stage : 0];
    const MusicInfoEntry* music = FindMusic(track.musicId);
    if (!music)
        return std::nullopt;
    GameMusicData data = SetupStagePlayData(*music, stage, track.chart, CurrentGameMode(), CurrentStartType(),
                                            course->matchingAssist, GameMusicData::kNormalGauge);
    data.prepared = true;
    // The gauge runs on through the course: a stage starts from what the last recorded stage ended
    // with. Before the first stage is recorded there is none, and the value from the setup stays.
    if (const StageRecord* previous = gamedata::GetStageResults().GetLastStage())
        data.carriedGauge = previous->effectiveGauge;
    data.ApplyLaneOption();
    return data;
}

namespace gamedata {

void RaiseSkillCourseRecords(const CourseRecord& result) {
    const auto records = RecordsOf(result.skillType);
    // A result of season 3 is written to seasons 3 and 1. For season 1 the same block is visited
    // twice, which changes nothing, because taking the maximum again gives the same values.
    for (const int season : {result.season, kFirstSeason}) {
        SkillCourseRecord* record = records ? records->GetRecord(season, result.course) : nullptr;
        if (!record)
            continue;
        // Each field is raised on its own, so the block can join the score of one play with the
        // medal of another. Medal and grade are compared by enum value, so their higher values
        // have to be the better ones.
        SkillCourseBlock& best = record->GetCurrent();
        best.score = std::max(best.score, result.total.score);
        best.exScore = std::max(best.exScore, result.total.exScore);
        best.clearType = std::max(best.clearType, result.medal);
        best.grade = std::max(best.grade, result.grade);
        best.achievementRate = static_cast<std::uint16_t>(std::max<int>(best.achievementRate, result.achievementRate));
    }
}

}  // namespace gamedata

gamedata::SkillLevelState GetSkillAnalyzerSeasonValue(int skillType, gamedata::SkillRecordKind kind) {
    const auto records = RecordsOf(skillType);
    return records ? records->GetPlayerLevelState(kind) : gamedata::SkillLevelState::None;
}

// Asks about the given level, where the season query leaves the level to the record database.
// Without a database both answer None.
gamedata::SkillLevelState GetSkillAnalyzerCourseValue(int level, int skillType, gamedata::SkillRecordKind kind) {
    const auto records = RecordsOf(skillType);
    return records ? records->GetLevelState(level, kind) : gamedata::SkillLevelState::None;
}

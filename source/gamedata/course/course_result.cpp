/*
 * Sums up the course played in this credit and writes it into request nodes. BuildCourseRecord
 * gathers the player's course selection, the medal, the rate and the tracks' figures from the
 * stage results; WriteCourseNode then copies that record into the tree. WriteChampionshipId stands
 * apart: it reads the player's current selection and the championship list, which
 * ApplyChampionshipCourses has to fill beforehand. WriteCourseNode does not call it, so a caller
 * that wants the id adds it.
 */
#include "gamedata/course/course_result.h"

#include <algorithm>
#include <vector>

#include "gamedata/music/play_context.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "platform/property.h"

namespace {

constexpr int kExSkillType = 1;
constexpr int kMaxCourseScore = 30000000;
/// The rate of a cleared course starts here, and doubles over the last million of the average score.
constexpr int kClearedRate = 10000;
constexpr int kRateBaseScore = 9000000;
constexpr float kRatePerScore = 0.000001f;
constexpr float kRatePerTrack = 3333.3333f;

/// None unless the credit began as a course.
std::vector<const StageRecord*> GetCourseStages() {
    // The pointers lead into the stage results, so use them before those change.
    std::vector<const StageRecord*> stages;
    for (const StageRecord& stage : gamedata::GetStageResults().GetStages()) {
        // A first stage without a course gauge ends the search; once a course stage has been
        // found, others are just skipped.
        if (gamedata::IsCourseGauge(stage.display.gaugeType))
            stages.push_back(&stage);
        else if (stages.empty())
            break;
    }
    return stages;
}

gamedata::CourseFigures GetFigures(const StageRecord& stage) {
    if (gamedata::GetPlayContext().IsExScoreDisplayEnabled())
        return {stage.score,         stage.exScore,   stage.sCriticalCount,
                stage.criticalCount, stage.nearCount, stage.errorCount};
    // Without the EX display the two kinds of critical are merged: 900 and 50 give 950, with just
    // and exScore at 0.
    return {stage.score, 0, 0, stage.sCriticalCount + stage.criticalCount, stage.nearCount, stage.errorCount};
}

void Add(gamedata::CourseFigures& total, const gamedata::CourseFigures& track) {
    total.score += track.score;
    total.exScore += track.exScore;
    total.just += track.just;
    total.critical += track.critical;
    total.near += track.near;
    total.error += track.error;
}

/// The course's medal and grade are 16-bit values; a track's are 32-bit ones.
template <class Mark>
platform::PropertyNode PutResult(platform::PropertyNode node, const gamedata::CourseFigures& figures, Mark clear,
                                 Mark grade) {
    return node.Put("sc", figures.score)
        .Put("ex", figures.exScore)
        .Put("ct", clear)
        .Put("gr", grade)
        .Put("jr", figures.just)
        .Put("cr", figures.critical)
        .Put("nr", figures.near)
        .Put("er", figures.error);
}

}  // namespace

int GetCourseClearMedal() {
    const std::vector<const StageRecord*> stages = GetCourseStages();
    if (stages.empty())
        return 0;
    // The stage with the lowest clearType decides for the whole course. The check above is needed
    // because min must not be given an empty range.
    switch (std::ranges::min(stages, {}, &StageRecord::clearType)->clearType) {
        case gamedata::ClearType::Crash: return 1;
        case gamedata::ClearType::Complete:
        case gamedata::ClearType::ExcessiveComplete: return 2;
        case gamedata::ClearType::UltimateChain: return 3;
        case gamedata::ClearType::Perfect: return 4;
        default: return 0;
    }
}

int GetCourseRate() {
    int cleared = 0;
    int score = 0;
    float endProgress = 0.0f;
    for (const StageRecord* stage : GetCourseStages()) {
        cleared += stage->clearType >= gamedata::ClearType::Complete;
        score += static_cast<int>(stage->display.gaugeType == gamedata::GaugeType::ExSkillAnalyzer ? stage->exScoreRate
                                                                                                   : stage->score);
        // Overwritten on each pass, so only the last stage's progress remains.
        endProgress = std::clamp(stage->progress, 0.0f, 1.0f);
    }
    // One cleared track and a quarter of the next give 1.25 * 3333.33, so 4166. The cap keeps a
    // course that is not cleared below the 10000 where cleared ones start.
    if (cleared < gamedata::kCourseTrackCount)
        return std::min(static_cast<int>((static_cast<float>(cleared) + endProgress) * kRatePerTrack),
                        kClearedRate - 1);
    // An average of 9500000 gives an excess of 0.5 and a rate of 15000. An average of 9000000 or
    // less gives 10000, and 10000000 or more gives 20000.
    const float excess = static_cast<float>(score / gamedata::kCourseTrackCount - kRateBaseScore) * kRatePerScore;
    return static_cast<int>((std::clamp(excess, 0.0f, 1.0f) + 1.0f) * kClearedRate);
}

CourseRecord BuildCourseRecord() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    CourseRecord record;
    record.playId = CurrentPlayId();
    record.season = player.selectedCourseSeason;
    record.course = player.selectedCourseId;
    record.skillType = player.selectedCourseSkillType;
    record.medal = GetCourseClearMedal();
    record.achievementRate = GetCourseRate();

    std::uint32_t gradedScore = 0;
    for (int index = 0; index < gamedata::kCourseTrackCount; ++index) {
        const StageRecord* stage = gamedata::GetStageResults().GetStage(index);
        // A track that was not played keeps its zeros in the record and adds nothing to the
        // totals.
        if (!stage || !gamedata::IsCourseGauge(stage->display.gaugeType))
            continue;
        CourseRecord::Track& track = record.tracks[index];
        track.clearType = ClearTypeToServiceCode(stage->clearType);
        track.grade = GradeToServiceCode(stage->grade);
        track.figures = GetFigures(*stage);
        track.gaugePercent = static_cast<std::uint32_t>(stage->effectiveGauge * 100.0f);
        Add(record.total, track.figures);
        // Chosen by the selected skill type, while GetCourseRate goes by each stage's gauge.
        gradedScore += record.skillType == kExSkillType ? stage->exScoreRate : stage->score;
    }
    // The maximum stays the same however few tracks were played.
    record.grade = static_cast<int>(GetTotalScoreGrade(static_cast<int>(gradedScore), kMaxCourseScore));
    return record;
}

namespace gamedata {

void WriteCourseTotals(platform::PropertyNode course, const CourseRecord& record) {
    course.Put<std::int16_t>("ssnid", record.season)
        .Put<std::int16_t>("crsid", record.course)
        .Put<std::int16_t>("st", record.skillType);
    PutResult<std::int16_t>(course, record.total, record.medal, record.grade)
        .Put<std::uint32_t>("cm", 0)
        .Put<std::int16_t>("ar", record.achievementRate);
}

void WriteCourseTracks(platform::PropertyNode course, const CourseRecord& record) {
    // The counter's type makes "st" a 16-bit value. Here it is the track's position, while on the
    // course node the same name holds the skill type. Tracks that were not played are written too,
    // with zeros.
    for (std::int16_t index = 0; const CourseRecord::Track& track : record.tracks) {
        PutResult(course.Append("tr").Put("st", index++), track.figures, track.clearType, track.grade)
            .Put("pr", track.gaugePercent);
    }
}

void WriteChampionshipId(platform::PropertyNode course) {
    const PlayerInfo& player = GetPlayerInfo();
    if (!player.ztcId.empty() &&
        GetChampionshipCourseList().Contains(player.selectedCourseSeason, player.selectedCourseId))
        course.Put("ztc_id", player.ztcId);
}

platform::PropertyNode WriteCourseNode(platform::PropertyNode request, const CourseRecord& record) {
    const platform::PropertyNode course = request.Append("course");
    WriteCourseTotals(course, record);
    WriteCourseTracks(course, record);
    return course;
}

}  // namespace gamedata

bool ChampionshipCourseList::Contains(int courseSeason, int courseId) const {
    // Id 0 is refused first, since it marks an empty place and would otherwise be found in the
    // list.
    return courseId != 0 && courseSeason == season && std::ranges::find(courseIds, courseId) != courseIds.end();
}

namespace gamedata {

ChampionshipCourseList& GetChampionshipCourseList() {
    static ChampionshipCourseList list;
    return list;
}

}  // namespace gamedata

bool ApplyChampionshipCourses(int season, std::span<const int> courseIds) {
    if (courseIds.empty())
        return false;
    ChampionshipCourseList& list = gamedata::GetChampionshipCourseList();
    auto place = list.courseIds.begin();
    for (const int courseId : courseIds) {
        // The search goes on behind the last filled place and never returns to the start. With
        // places 5, 0, 7, 0 and courses 8, 9, 10 the list becomes 5, 8, 7, 9, and 10 is dropped.
        place = std::find(place, list.courseIds.end(), 0);
        if (place == list.courseIds.end())
            break;
        *place++ = courseId;
    }
    // One season holds for the whole list, so it also replaces the season of courses put in
    // earlier.
    list.season = season;
    return true;
}

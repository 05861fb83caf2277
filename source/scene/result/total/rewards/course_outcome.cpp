/*
 * Works out from plain values what a course clear offers, and keeps that apart from reading and
 * writing the player. Nothing of the player changes until StoreSkillName, so the outcome can be
 * shown and the player asked in between.
 */
#include "scene/result/total/rewards/course_outcome.h"

#include <algorithm>

#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/skill_course.h"

namespace {

constexpr int kGodCourseSet = 1;
constexpr int kRateToPercent = 100;
constexpr int kRateScale = 10000;

}  // namespace

namespace scene {

CourseOutcome MakeCourseOutcome(const SkillName& current, int storedLevel, const SkillName& grant, int clearGrade,
                                int achievementRate) {
    CourseOutcome outcome;
    outcome.current = current;
    outcome.grant = grant;
    outcome.displayed = current;
    outcome.clearGrade = clearGrade;
    // Multiplied before dividing, since the integer division would otherwise lose the rate; 9550
    // gives 95, cut rather than rounded.
    outcome.achievementPercent = achievementRate * kRateToPercent / kRateScale;
    if (clearGrade >= CourseOutcome::kClearedGrade) {
        // Set 1 offers its own level even below the stored one. For other sets a grant of 5 with a
        // stored 8 offers 8.
        const int level = grant.type == kGodCourseSet ? grant.level : std::max(grant.level, storedLevel);
        outcome.result = {level, grant.nameId, grant.type};
        outcome.offered = true;
        // For type 0 the shown level rises with the clear, so a change of level alone leaves
        // result and displayed equal and AsksForSkillName gives false.
        if (current.type == 0)
            outcome.displayed.level = std::max(grant.level, storedLevel);
    }
    return outcome;
}

CourseOutcome ReadCourseOutcome() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const SkillName current{GetPlayerSkillLevel(player), player.skillNameId, player.skillType};
    SkillName grant;
    if (const SkillCourse* course = GetSelectedSkillCourse())
        grant = {course->skillLevel, course->skillNameId, course->skillType};
    // This credit's stages decide, not the course's record, which already holds the best of every play.
    return MakeCourseOutcome(current, player.skillLevel, grant, GetCourseClearMedal(), GetCourseRate());
}

bool AsksForSkillName(const CourseOutcome& outcome) {
    // A player without a name yet has nothing to give up and is not asked.
    return outcome.offered && outcome.current.nameId != 0 && outcome.result != outcome.displayed;
}

void StoreSkillName(const CourseOutcome& outcome, const SkillName& chosen) {
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // The level comes from the grant, not from the chosen name, so keeping the old name still
    // raises it.
    player.skillLevel = std::max(player.skillLevel, outcome.grant.level);
    player.skillNameId = chosen.nameId;
    player.skillType = chosen.type;
}

}  // namespace scene

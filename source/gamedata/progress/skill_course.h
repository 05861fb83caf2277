#pragma once

#include <optional>

#include "gamedata/course/skill_records.h"
#include "gamedata/rules/game_music_data.h"

struct CourseRecord;
struct SkillCourse;

// The skill-analyzer course of this credit, from its choice to its records. Main thread only.

/// Does nothing for a course that does not exist.
void SelectSkillCourse(int courseId, int season, int skillType);
const SkillCourse* GetSelectedSkillCourse();

/// Nothing without a course, or when the stage's music is unknown.
std::optional<GameMusicData> PrepareStagePlayData(int stage);

namespace gamedata {

/// Raises the player's bests on the course, in its season and in the first.
void RaiseSkillCourseRecords(const CourseRecord& result);

}  // namespace gamedata

/// How far the player's own skill level, or any other, is mastered.
gamedata::SkillLevelState GetSkillAnalyzerSeasonValue(int skillType, gamedata::SkillRecordKind kind);
gamedata::SkillLevelState GetSkillAnalyzerCourseValue(int level, int skillType, gamedata::SkillRecordKind kind);

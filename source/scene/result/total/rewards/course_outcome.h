#pragma once

namespace scene {

// What a skill-analyzer course changed of the player's skill name. Main thread only.

struct SkillName {
    int level = 0;
    int nameId = 0;
    int type = 0;

    bool operator==(const SkillName&) const = default;
};

struct CourseOutcome {
    static constexpr int kClearedGrade = 2;

    SkillName current;    ///< Before the course.
    SkillName grant;      ///< What the course grants; its type is the course set.
    SkillName displayed;  ///< What the totals show before the player's choice.
    SkillName result;     ///< What a clear offers; all 0 without one.
    bool offered = false;
    int clearGrade = 0;
    int achievementPercent = 0;
};

/// `storedLevel` is the highest level that the player has reached.
CourseOutcome MakeCourseOutcome(const SkillName& current, int storedLevel, const SkillName& grant, int clearGrade,
                                int achievementRate);
/// For the credit's course and the player.
CourseOutcome ReadCourseOutcome();
/// Whether the player is asked before the name changes.
bool AsksForSkillName(const CourseOutcome& outcome);
/// Stores the chosen name; the stored level only rises.
void StoreSkillName(const CourseOutcome& outcome, const SkillName& chosen);

}  // namespace scene

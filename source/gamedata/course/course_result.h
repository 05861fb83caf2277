#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gamedata/course/skill_courses.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

/// The score and judgements of a course, or of one of its tracks.
struct CourseFigures {
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
    std::uint32_t just = 0;
    std::uint32_t critical = 0;
    std::uint32_t near = 0;
    std::uint32_t error = 0;
};

}  // namespace gamedata

/// The course of this credit in the service's terms.
struct CourseRecord {
    struct Track {
        std::uint32_t clearType = 0;
        std::uint32_t grade = 0;
        gamedata::CourseFigures figures;
        std::uint32_t gaugePercent = 0;
    };

    std::uint32_t playId = 0;
    int season = 0;
    int course = 0;
    int skillType = 0;
    int medal = 0;
    int grade = 0;
    int achievementRate = 0;
    gamedata::CourseFigures total;
    std::array<Track, gamedata::kCourseTrackCount> tracks;
};

/// 0 without a course, 1 failed, 2 cleared, 3 without an error, 4 perfect.
int GetCourseClearMedal();
/// Below 10000 for how far a failed course got; from there to 20000 by the score.
int GetCourseRate();
CourseRecord BuildCourseRecord();

namespace gamedata {

void WriteCourseTotals(platform::PropertyNode course, const CourseRecord& record);
void WriteCourseTracks(platform::PropertyNode course, const CourseRecord& record);
/// Only for an entrant, on a course of the championship.
void WriteChampionshipId(platform::PropertyNode course);
/// Appends a "course" node and gives it.
platform::PropertyNode WriteCourseNode(platform::PropertyNode request, const CourseRecord& record);

}  // namespace gamedata

/// The courses whose results go to the championship.
struct ChampionshipCourseList {
    bool Contains(int courseSeason, int courseId) const;

    int season = -1;
    std::array<int, 4> courseIds{};  ///< 0 in an empty place.
};

namespace gamedata {

/// Each common answer empties it before its settings are applied.
ChampionshipCourseList& GetChampionshipCourseList();

}  // namespace gamedata

/// Puts the courses, one pass over the places, into those that are empty; a course left without one is dropped.
/// The season is taken when there is a course at all; false when there is none.
bool ApplyChampionshipCourses(int season, std::span<const int> courseIds);

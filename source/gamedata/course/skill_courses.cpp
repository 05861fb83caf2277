/*
 * Reads skill courses from the common reply, keeps those that can be played and answers questions
 * about them. Each info node goes through ReadSkillCourse and then AddCourse of the database for
 * its skill type, which files it by season and course id. CSkillAnalyzerCourseData also builds an
 * index from chart to course levels out of the stored courses, so chart questions need no search
 * of the databases. Reset starts both afresh; reading a reply only adds or replaces.
 */
#include "gamedata/course/skill_courses.h"

#include <algorithm>
#include <ranges>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/node_reader.h"

namespace {

constexpr std::size_t kMaxNameBytes = 63;
constexpr int kLastLevelCategory = 12;
constexpr int kLastLevelCourseType = 1;
constexpr int kEventCourseType = 3;

// The event type wins whatever the level. Types 0 and 1 use the level as category: 12 gives 12,
// while 13 gives kOtherCategory, as does type 2 at any level.
int GetCategory(int courseType, int skillLevel) {
    if (courseType == kEventCourseType)
        return SkillCourse::kEventCategory;
    const bool isLevelCourse = courseType >= 0 && courseType <= kLastLevelCourseType;
    return isLevelCourse && skillLevel >= 1 && skillLevel <= kLastLevelCategory ? skillLevel
                                                                                : SkillCourse::kOtherCategory;
}

bool IsPlayable(const SkillCourse::Track& track) {
    const MusicInfoEntry* music = FindMusic(track.musicId);
    // Keep this order: music is dereferenced only once the availability check has passed.
    return IsChartEntryAvailable(music, track.chart) &&
           gamedata::IsChartLevel(gamedata::GetChartLevel(*music, track.chart));
}

SkillCourse RequireCourse(platform::PropertyNode info) {
    SkillCourse course;
    course.seasonId = info.Require("season_id");
    course.seasonName = gamedata::ReadServiceText(info, "season_name", kMaxNameBytes);
    course.seasonNew = info.Require<bool>("season_new_flg");
    course.courseId = info.Require<std::int16_t>("course_id");
    course.courseType = info.Require<std::int16_t>("course_type");
    course.courseName = gamedata::ReadServiceText(info, "course_name", kMaxNameBytes);
    course.skillLevel = info.Require<std::int16_t>("skill_level");
    course.skillNameId = info.Require<std::int16_t>("skill_name_id");
    course.skillType = info.Require<std::int16_t>("skill_type");
    course.matchingAssist = info.Require<bool>("matching_assist");
    course.category = GetCategory(course.courseType, course.skillLevel);
    course.clearRate = static_cast<std::uint16_t>(info.Require("clear_rate"));
    course.avgScore = info.Require<std::uint32_t>("avg_score");
    for (platform::PropertyNode node : info.All("track")) {
        const int number = node.Require<std::int16_t>("track_no");
        // Both values are required before the number is checked, so a track outside the range is
        // ignored but still has to be complete.
        const SkillCourse::Track track{node.Require("music_id"), node.Require<std::int8_t>("music_type")};
        if (number >= 0 && number < gamedata::kCourseTrackCount)
            course.tracks[number] = track;
    }
    return course;
}

}  // namespace

// Require throws when a value is missing, and here that becomes nullopt for the whole course;
// other exceptions pass through.
std::optional<SkillCourse> ReadSkillCourse(platform::PropertyNode info) {
    try {
        return RequireCourse(info);
    } catch (const PropertyUtility::PropertyNotFoundException&) {
        return std::nullopt;
    }
}

namespace SkillAnalyzer {

bool CCourseDatabase::AddCourse(const SkillCourse& course) {
    // One unplayable track refuses the whole course. Id 0 must stay out, because
    // FindSeasonOfCourse takes it to mean the newest season.
    if (course.courseId < 1 || course.seasonId < 0 || course.seasonId > gamedata::kLastSkillSeason ||
        course.skillLevel < 0 || !std::ranges::all_of(course.tracks, IsPlayable))
        return false;
    // The same season and id again replaces the earlier course, while the two maxima below only
    // grow.
    m_seasons[course.seasonId][course.courseId] = course;
    m_newestSeason = std::max(m_newestSeason, course.seasonId);
    m_maxSkillLevel = std::max(m_maxSkillLevel, course.skillLevel);
    return true;
}

const SkillCourse* CCourseDatabase::GetCourse(int season, int courseId) const {
    const auto courses = m_seasons.find(season);
    if (courses == m_seasons.end())
        return nullptr;
    const auto found = courses->second.find(courseId);
    return found != courses->second.end() ? &found->second : nullptr;
}

int CCourseDatabase::FindSeasonOfCourse(int courseId) const {
    if (courseId == 0)
        return m_newestSeason;
    // Goes from the highest season down, so a course found in seasons 2 and 5 gives 5.
    for (const auto& [season, courses] : std::views::reverse(m_seasons)) {
        if (courses.contains(courseId))
            return season;
    }
    return -1;
}

bool CCourseDatabase::IsNewSeason(int season, int courseId) const {
    const SkillCourse* course = GetCourse(season, courseId);
    return course && course->seasonNew;
}

}  // namespace SkillAnalyzer

void CSkillAnalyzerCourseData::Reset() {
    // New databases rather than emptied ones: whoever still holds one from GetCourseDatabase keeps
    // the old courses.
    for (auto& database : m_databases)
        database = std::make_shared<SkillAnalyzer::CCourseDatabase>();
    m_levelsByChart.clear();
}

bool CSkillAnalyzerCourseData::ReadCommonReply(platform::PropertyNode reply) {
    for (platform::PropertyNode info : reply.All("skill_course/info")) {
        const std::optional<SkillCourse> course = ReadSkillCourse(info);
        // A course with a missing value ends the reading, and those before it stay stored.
        if (!course)
            return false;
        // The type is checked first because it is the index into m_databases. A refused course is
        // passed over and does not make the reply fail.
        const bool stored =
            gamedata::IsSkillType(course->skillType) && m_databases[course->skillType]->AddCourse(*course);
        if (!stored || course->skillLevel < 1)
            continue;
        // A chart used in several courses collects all their levels, whatever their skill types.
        for (const SkillCourse::Track& track : course->tracks)
            m_levelsByChart[{track.musicId, track.chart}].insert(course->skillLevel);
    }
    return true;
}

std::shared_ptr<const SkillAnalyzer::CCourseDatabase> CSkillAnalyzerCourseData::GetCourseDatabase(int skillType) const {
    return gamedata::IsSkillType(skillType) ? m_databases[skillType] : nullptr;
}

const SkillCourse* CSkillAnalyzerCourseData::FindCourse(int skillType, int season, int courseId) const {
    // Unlike GetCourseDatabase this shares no ownership, so do not keep the pointer across a
    // Reset.
    return gamedata::IsSkillType(skillType) ? m_databases[skillType]->GetCourse(season, courseId) : nullptr;
}

bool CSkillAnalyzerCourseData::IsCourseChart(int musicId, int chart) const {
    return m_levelsByChart.contains({musicId, chart});
}

bool CSkillAnalyzerCourseData::IsCourseChartOfLevel(int skillLevel, int musicId, int chart) const {
    const auto found = m_levelsByChart.find({musicId, chart});
    return found != m_levelsByChart.end() && found->second.contains(skillLevel);
}

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

/// Courses and their records are kept apart for the normal (0) and the EX (1) skill analyzer.
inline constexpr int kSkillTypeCount = 2;
inline constexpr int kLastSkillSeason = 63;
inline constexpr int kCourseTrackCount = 3;

constexpr bool IsSkillType(int skillType) {
    return skillType >= 0 && skillType < kSkillTypeCount;
}

}  // namespace gamedata

/// Three charts that are played in a row for a skill level. Texts are code page 932.
struct SkillCourse {
    struct Track {
        int musicId = 0;
        int chart = 0;
    };
    /// Categories 1 to 12 are the skill levels.
    static constexpr int kEventCategory = 13;
    static constexpr int kOtherCategory = 14;

    int seasonId = 0;
    std::string seasonName;
    bool seasonNew = false;
    int courseId = 0;
    int courseType = 0;
    std::string courseName;
    int skillLevel = 0;
    int skillNameId = 0;
    int skillType = 0;
    bool matchingAssist = false;
    int category = kOtherCategory;
    std::uint16_t clearRate = 0;
    std::uint32_t avgScore = 0;
    std::array<Track, gamedata::kCourseTrackCount> tracks;
};

/// None when a required node is missing.
std::optional<SkillCourse> ReadSkillCourse(platform::PropertyNode info);

namespace SkillAnalyzer {

/// The courses of one skill type.
class CCourseDatabase {
public:
    /// By season, then by course id.
    using Seasons = std::map<int, std::map<int, SkillCourse>>;

    /// Refuses a course with a number out of range or a chart that cannot be played here.
    bool AddCourse(const SkillCourse& course);

    const Seasons& GetSeasons() const { return m_seasons; }
    bool HasCourse(int season, int courseId) const { return GetCourse(season, courseId) != nullptr; }
    const SkillCourse* GetCourse(int season, int courseId) const;
    /// The newest season that holds the course, or -1. Course 0 is in every season.
    int FindSeasonOfCourse(int courseId) const;
    int GetMaxSkillLevel() const { return m_maxSkillLevel; }
    /// The newest season.
    int GetCurrentSeasonId() const { return m_newestSeason; }
    bool IsNewSeason(int season, int courseId) const;

private:
    int m_newestSeason = 0;
    int m_maxSkillLevel = 0;
    Seasons m_seasons;
};

}  // namespace SkillAnalyzer

/// The courses that the service offers. Main thread only.
class CSkillAnalyzerCourseData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::SkillAnalyzerCourse;

    /// Whoever holds an old database keeps it.
    void Reset() override;
    /// False at a malformed course; those before it stay.
    bool ReadCommonReply(platform::PropertyNode reply);

    /// Null for an unknown skill type.
    std::shared_ptr<const SkillAnalyzer::CCourseDatabase> GetCourseDatabase(int skillType) const;
    /// Valid until the next reset; null when there is none.
    const SkillCourse* FindCourse(int skillType, int season, int courseId) const;
    bool IsCourseChart(int musicId, int chart) const;
    bool IsCourseChartOfLevel(int skillLevel, int musicId, int chart) const;

private:
    std::array<std::shared_ptr<SkillAnalyzer::CCourseDatabase>, gamedata::kSkillTypeCount> m_databases;
    /// The skill levels whose courses hold a music and chart.
    std::map<std::pair<int, int>, std::set<int>> m_levelsByChart;
};

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "gamedata/base_game_data.h"
#include "gamedata/course/skill_courses.h"

/// The player's best on a course.
struct SkillCourseBlock {
    static constexpr int kClearedMedal = 2;
    static constexpr int kLastMedal = 4;
    static constexpr std::uint16_t kMaxAchievementRate = 20000;

    bool IsCleared() const { return clearType >= kClearedMedal; }

    int playCount = 0;
    int clearType = 0;  ///< The course medal.
    std::uint16_t achievementRate = 0;
    bool valid = false;
    int grade = 0;
    std::uint32_t score = 0;
    std::uint32_t exScore = 0;
};

namespace gamedata {

enum class SkillRecordKind { Stored = 0, BeforePlay = 1, Current = 2 };

}  // namespace gamedata

struct SkillCourseRecord {
    /// The current block for any other kind.
    const SkillCourseBlock& GetBlock(gamedata::SkillRecordKind kind) const;
    /// The block that the results raise.
    SkillCourseBlock& GetCurrent() { return blocks.back(); }

    int course = 0;
    int skillType = 0;
    int season = 0;
    std::array<SkillCourseBlock, 3> blocks;  ///< By SkillRecordKind.
};

/// None when a node is missing.
std::optional<SkillCourseRecord> ReadSkillCourseRecord(platform::PropertyNode course);
/// Whether the record is valid and its course can be played here. Queries ignore all others.
bool IsSkillCourseRecordPlayable(const SkillCourseRecord& record);

namespace gamedata {

/// How far a skill level is mastered: the medal of the skill panel.
enum class SkillLevelState { None = 0, Cleared = 1, AllCleared = 2, AllMastered = 3 };

enum class CourseLookup { NewestSeason = 0, Summary = 1, FirstSeason = 2 };

}  // namespace gamedata

namespace SkillAnalyzer {

/// The player's records of one skill type.
class CRecordDatabase {
public:
    /// By season, then by course id.
    using Seasons = std::map<int, std::map<int, SkillCourseRecord>>;

    /// An empty record for each course on offer.
    explicit CRecordDatabase(int skillType);

    /// Makes every record valid, with the stored result in all its blocks.
    void CommitAll();
    /// Takes a record of the service.
    void StoreLoadedRecord(const SkillCourseRecord& record);

    const Seasons& GetSeasons() const { return m_seasons; }
    bool HasRecord(int season, int course) const;
    SkillCourseRecord* GetRecord(int season, int course);
    SkillCourseRecord* GetRecordOfCourse(gamedata::CourseLookup lookup, int course);

    /// Of one season, or of all for a number that is none. Old seasons count only with `allSeasons`.
    int GetHighestClearedLevel(bool allSeasons, gamedata::SkillRecordKind kind, int seasonLimit) const;
    /// Whether any course of the season was played to a result.
    bool HasClearInSeason(int season, gamedata::SkillRecordKind kind) const;
    bool IsLevelClearedInSeason(int season, int skillLevel, gamedata::SkillRecordKind kind) const;
    gamedata::SkillLevelState GetLevelState(int skillLevel, gamedata::SkillRecordKind kind) const;
    gamedata::SkillLevelState GetPlayerLevelState(gamedata::SkillRecordKind kind) const;

private:
    /// Calls `visit(course, block)` for each playable record.
    template <class Visit>
    void ForEachPlayable(gamedata::SkillRecordKind kind, Visit visit) const;

    int m_skillType;
    Seasons m_seasons;
    /// The best medal and rate of each course id over its seasons.
    std::map<int, SkillCourseRecord> m_byCourse;
};

}  // namespace SkillAnalyzer

/// The player's results in the skill analyzer. Main thread only.
class SkillAnalyzerGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::SkillAnalyzer;

    void Reset() override;
    /// Before the service's records are read: only a committed record is playable.
    void CommitAll();
    /// False at a malformed record; those before it stay.
    bool ReadLoadReply(platform::PropertyNode reply);
    /// False outside the skill analyzer.
    bool WriteSaveRequest(platform::PropertyNode request) const;

    /// Null for an unknown skill type.
    std::shared_ptr<SkillAnalyzer::CRecordDatabase> GetRecordDatabase(int skillType) const;

private:
    std::array<std::shared_ptr<SkillAnalyzer::CRecordDatabase>, gamedata::kSkillTypeCount> m_databases;
};

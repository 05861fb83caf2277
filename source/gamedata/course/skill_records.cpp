/*
 * Keeps the player's skill analyzer results by skill type, season and course, and works out from
 * them which levels are cleared or mastered. Reset builds empty records from the course data, so
 * the courses must have been read before it. CommitAll then makes those records valid, and
 * ReadLoadReply parses the service's records and stores them over the empty ones. The level
 * queries go through ForEachPlayable, which passes over records whose course cannot be played
 * here. The summary by course id is raised alongside, as records are stored.
 */
#include "gamedata/course/skill_records.h"

#include <algorithm>

#include "gamedata/course/course_result.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "platform/property.h"

namespace {

/// The achievement rate that masters a course, from a skill level up and by skill type.
struct MasteryRow {
    int fromLevel;
    std::array<int, gamedata::kSkillTypeCount> rate;
};
// Ordered from the highest level down, because GetLevelState takes the first row that the level
// reaches. Level 11 with skill type 1 needs 17000; level 9 falls through to the last row and needs
// 15000. Level 0 reaches no row.
constexpr MasteryRow kMasteryRates[] = {
    {12, {17000, 18000}},
    {11, {16000, 17000}},
    {10, {15000, 16000}},
    {1, {13000, 15000}},
};

const SkillCourse* FindCourse(const SkillCourseRecord& record) {
    return gamedata::GameData<CSkillAnalyzerCourseData>().FindCourse(record.skillType, record.season, record.course);
}

// Block 0 is SkillRecordKind::Stored. Code that changes it has to call SpreadStoredResult
// afterwards if the other two blocks are to follow.
SkillCourseBlock& GetStored(SkillCourseRecord& record) {
    return record.blocks.front();
}

void SpreadStoredResult(SkillCourseRecord& record) {
    // A copy, so that the fill does not read from a block that it is writing.
    const SkillCourseBlock stored = GetStored(record);
    record.blocks.fill(stored);
}

// Medal and rate are raised independently and may come from different seasons: medal 3 at 14000
// and medal 2 at 16000 give medal 3 at 16000. Play count, grade and scores are not carried over.
void RaiseSummary(SkillCourseRecord& summary, const SkillCourseRecord& record) {
    const SkillCourseBlock& result = record.GetBlock(gamedata::SkillRecordKind::Stored);
    SkillCourseBlock& best = GetStored(summary);
    if (result.IsCleared())
        summary.season = std::max(summary.season, record.season);
    // A medal above 4 is ignored, not cut down to 4.
    if (result.clearType <= SkillCourseBlock::kLastMedal)
        best.clearType = std::max(best.clearType, result.clearType);
    // The same goes for a rate above 20000. A -1 from the service arrives here as 65535 and so
    // leaves the best rate alone.
    if (result.achievementRate <= SkillCourseBlock::kMaxAchievementRate)
        best.achievementRate = std::max(best.achievementRate, result.achievementRate);
    SpreadStoredResult(summary);
}

}  // namespace

const SkillCourseBlock& SkillCourseRecord::GetBlock(gamedata::SkillRecordKind kind) const {
    // The kind is the index; a kind outside the enum, such as 7, ends at index 2, the current
    // block.
    return blocks[std::min(static_cast<std::size_t>(kind), blocks.size() - 1)];
}

std::optional<SkillCourseRecord> ReadSkillCourseRecord(platform::PropertyNode course) {
    // A missing node throws, which ends in the handler below, so no half-read record gets out.
    const auto number = [course](std::string_view name) { return course.Require<std::int16_t>(name); };
    try {
        SkillCourseRecord record{number("crsid"), number("st"), number("ssnid"), {}};
        // Only the stored block is filled, and `valid` stays false; StoreLoadedRecord settles
        // both.
        GetStored(record) = {.playCount = number("cnt"),
                             .clearType = number("ct"),
                             .achievementRate = static_cast<std::uint16_t>(number("ar")),
                             .grade = number("gr"),
                             .score = course.Require<std::uint32_t>("sc"),
                             .exScore = course.Require<std::uint32_t>("ex")};
        return record;
    } catch (const PropertyUtility::PropertyNotFoundException&) {
        return std::nullopt;
    }
}

bool IsSkillCourseRecordPlayable(const SkillCourseRecord& record) {
    const SkillCourse* course = FindCourse(record);
    const auto isAvailable = [](const SkillCourse::Track& track) { return IsMusicAvailable(FindMusic(track.musicId)); };
    // The null test must come first, since the track test dereferences the course. Validity is
    // read from the current block, whatever kind a query asks for.
    return course && std::ranges::all_of(course->tracks, isAvailable) &&
           record.GetBlock(gamedata::SkillRecordKind::Current).valid;
}

namespace SkillAnalyzer {

CRecordDatabase::CRecordDatabase(int skillType) : m_skillType(skillType) {
    // Not checked for null: the skill type must be 0 or 1, and the course data must already hold
    // its databases.
    const auto database = gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(skillType);
    // Seasons come in ascending order, so the summary of a course found in seasons 2 and 4 ends up
    // with season 4.
    for (const auto& [season, courses] : database->GetSeasons()) {
        for (const auto& [id, course] : courses)
            m_byCourse[id] = m_seasons[season][id] = {id, skillType, season, {}};
    }
}

// The copy runs from the stored block to the others, so whatever they held is overwritten. The
// summaries are not touched.
void CRecordDatabase::CommitAll() {
    for (auto& [season, records] : m_seasons) {
        for (auto& [id, record] : records) {
            GetStored(record).valid = true;
            SpreadStoredResult(record);
        }
    }
}

void CRecordDatabase::StoreLoadedRecord(const SkillCourseRecord& record) {
    // Creates an empty record when the course is not on offer; that one is not valid and therefore
    // not playable.
    SkillCourseRecord& stored = m_seasons[record.season][record.course];
    // Must be asked before the assignment below, because a loaded record arrives with `valid`
    // false. Without an earlier CommitAll the answer would be false for each record.
    const bool playable = IsSkillCourseRecordPlayable(stored);
    stored = record;
    GetStored(stored).valid = playable;
    SpreadStoredResult(stored);
    // The summary takes the result even when the course cannot be played here.
    RaiseSummary(m_byCourse[record.course], record);
}

bool CRecordDatabase::HasRecord(int season, int course) const {
    const auto records = m_seasons.find(season);
    return records != m_seasons.end() && records->second.contains(course);
}

SkillCourseRecord* CRecordDatabase::GetRecord(int season, int course) {
    // Tested first because operator[] would insert an empty record for an unknown key.
    return HasRecord(season, course) ? &m_seasons[season][course] : nullptr;
}

SkillCourseRecord* CRecordDatabase::GetRecordOfCourse(gamedata::CourseLookup lookup, int course) {
    if (lookup == gamedata::CourseLookup::Summary)
        return m_byCourse.contains(course) ? &m_byCourse[course] : nullptr;
    const auto courses = gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(m_skillType);
    // FirstSeason means season 0. A course that is in no season gives -1, which is looked up like
    // any other season number.
    return GetRecord(lookup == gamedata::CourseLookup::NewestSeason ? courses->FindSeasonOfCourse(course) : 0, course);
}

template <class Visit>
void CRecordDatabase::ForEachPlayable(gamedata::SkillRecordKind kind, Visit visit) const {
    for (const auto& [season, records] : m_seasons) {
        for (const auto& [id, record] : records) {
            // Also guarantees that FindCourse does not return null in the next line.
            if (IsSkillCourseRecordPlayable(record))
                visit(*FindCourse(record), record.GetBlock(kind));
        }
    }
}

int CRecordDatabase::GetHighestClearedLevel(bool allSeasons, gamedata::SkillRecordKind kind, int seasonLimit) const {
    // 0 to 63 picks one season; -1 or 64 lifts the limit. The limit does not replace `allSeasons`:
    // without that flag, an old course of the chosen season still does not count.
    const bool oneSeason = seasonLimit >= 0 && seasonLimit <= gamedata::kLastSkillSeason;
    int highest = 0;
    ForEachPlayable(kind, [&](const SkillCourse& course, const SkillCourseBlock& result) {
        if ((!oneSeason || course.seasonId == seasonLimit) && (allSeasons || course.seasonNew) && result.IsCleared())
            highest = std::max(highest, course.skillLevel);
    });
    return highest;
}

// Looks at the records directly, so unplayable courses count too, and medal 1 is enough although
// IsCleared needs 2.
bool CRecordDatabase::HasClearInSeason(int season, gamedata::SkillRecordKind kind) const {
    const auto records = m_seasons.find(season);
    return records != m_seasons.end() && std::ranges::any_of(records->second, [kind](const auto& entry) {
               return entry.second.GetBlock(kind).clearType != 0;
           });
}

bool CRecordDatabase::IsLevelClearedInSeason(int season, int skillLevel, gamedata::SkillRecordKind kind) const {
    bool cleared = false;
    ForEachPlayable(kind, [&](const SkillCourse& course, const SkillCourseBlock& result) {
        cleared |= course.seasonId == season && course.skillLevel == skillLevel && result.IsCleared();
    });
    return cleared;
}

// Example for level 10 and skill type 0, where mastery needs 15000: a new course with medal 3 at
// 16000 and an old one with medal 2 at 14000 give AllCleared.
gamedata::SkillLevelState CRecordDatabase::GetLevelState(int skillLevel, gamedata::SkillRecordKind kind) const {
    const auto mastery =
        std::ranges::find_if(kMasteryRates, [=](const MasteryRow& row) { return skillLevel >= row.fromLevel; });
    if (mastery == std::end(kMasteryRates))
        return gamedata::SkillLevelState::None;

    bool newSeasonCleared = false;
    // Both start true and would stay true for a level without playable courses; the test of
    // newSeasonCleared after the loop returns None in that case.
    bool allCleared = true;
    bool allMastered = true;
    ForEachPlayable(kind, [&](const SkillCourse& course, const SkillCourseBlock& result) {
        if (course.skillLevel != skillLevel)
            return;
        newSeasonCleared |= course.seasonNew && result.IsCleared();
        // Old seasons count here as well, while the line above looks at new courses only.
        allCleared &= result.IsCleared();
        allMastered &= result.achievementRate >= mastery->rate[m_skillType];
    });
    if (!newSeasonCleared)
        return gamedata::SkillLevelState::None;
    if (allMastered)
        return gamedata::SkillLevelState::AllMastered;
    return allCleared ? gamedata::SkillLevelState::AllCleared : gamedata::SkillLevelState::Cleared;
}

gamedata::SkillLevelState CRecordDatabase::GetPlayerLevelState(gamedata::SkillRecordKind kind) const {
    return GetLevelState(GetPlayerSkillLevel(gamedata::GetPlayerInfo()), kind);
}

}  // namespace SkillAnalyzer

void SkillAnalyzerGameData::Reset() {
    // Whoever holds an old database keeps it. Until the first reset the pointers are null, so
    // CommitAll must not run earlier.
    for (int skillType = 0; skillType < gamedata::kSkillTypeCount; ++skillType)
        m_databases[skillType] = std::make_shared<SkillAnalyzer::CRecordDatabase>(skillType);
}

void SkillAnalyzerGameData::CommitAll() {
    for (const auto& database : m_databases)
        database->CommitAll();
}

bool SkillAnalyzerGameData::ReadLoadReply(platform::PropertyNode reply) {
    for (platform::PropertyNode node : reply.All("skill/course")) {
        const std::optional<SkillCourseRecord> record = ReadSkillCourseRecord(node);
        if (!record)
            return false;
        // A record of an unknown skill type is skipped and does not fail the reply.
        if (const auto database = GetRecordDatabase(record->skillType))
            database->StoreLoadedRecord(*record);
    }
    return true;
}

bool SkillAnalyzerGameData::WriteSaveRequest(platform::PropertyNode request) const {
    if (CurrentGameMode() != gamedata::GameMode::SkillAnalyzer)
        return false;
    // The saved result comes from BuildCourseRecord, not from the databases kept here.
    const platform::PropertyNode course = gamedata::WriteCourseNode(request, BuildCourseRecord());
    gamedata::WriteChampionshipId(course);
    return static_cast<bool>(course);
}

std::shared_ptr<SkillAnalyzer::CRecordDatabase> SkillAnalyzerGameData::GetRecordDatabase(int skillType) const {
    return gamedata::IsSkillType(skillType) ? m_databases[skillType] : nullptr;
}

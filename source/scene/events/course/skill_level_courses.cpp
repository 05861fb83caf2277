/*
 * Sorts the skill-analyzer courses into one slot for each mode and level, and keeps the selection
 * among them. Build passes the courses with a record through IsCourseOffered, marks each with
 * IsCoursePlayable and files it with Add; FinishBuild then turns the summed rates into averages.
 * The selection is m_currentMode and m_currentLevel plus the cursor of that slot: SetLevel,
 * MoveCursor and PickRandomPlayableCourse change it, and the getters read it through GetEntry. The
 * free functions keep no state: they gather levels and skill names straight from the course
 * database, or do the arithmetic of level steps, dots and gliding panels.
 */
#include "scene/events/course/skill_level_courses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/course_mask.h"
#include "platform/math/random.h"

namespace SkillLevelSelect {

namespace {

constexpr int kFirstPromotionFallback = 11;
constexpr int kLastPromotionFallback = 12;
constexpr int kFirstTrack = 0;
constexpr int kDotSpan = 350;
constexpr int kDotLeft = 365;

// A number outside the enum survives the cast and matches no case of the two switches below, so
// such a course is neither offered nor playable.
CourseType TypeOf(const SkillCourse& course) {
    return static_cast<CourseType>(course.courseType);
}

bool AreChartsUnlocked(const SkillCourse& course) {
    // A free chart counts as open, though its record has never been raised.
    return std::ranges::all_of(
        course.tracks, [](const SkillCourse::Track& track) { return IsChartUnlocked(track.musicId, track.chart); });
}

bool IsChampionshipOpen(const CourseAccess& access) {
    return access.championshipRunning && access.hasChampionshipId;
}

// Compares place by place, so the same charts in another order do not match. Course and season ids
// play no part, which lets SetLevel find a counterpart in the other mode.
bool HaveSameCharts(const SkillCourse& a, const SkillCourse& b) {
    return std::ranges::equal(a.tracks, b.tracks, [](const SkillCourse::Track& x, const SkillCourse::Track& y) {
        return x.musicId == y.musicId && x.chart == y.chart;
    });
}

std::vector<int> PlayableIndexes(const SkillLevelSlot& slot) {
    std::vector<int> indexes;
    for (int i = 0; i < static_cast<int>(slot.entries.size()); ++i) {
        if (slot.entries[i].playable)
            indexes.push_back(i);
    }
    return indexes;
}

}  // namespace

CourseAccess CourseAccess::OfPlayer() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const auto& ids = gamedata::GetChampionshipCourseList().courseIds;
    // The values follow the order of the struct's fields; the last two are both bools, so swapping
    // them would still compile. Ids of 0 or below do not count: a list of 0 and 0 means that no
    // championship runs, one of 0 and 7 that one does.
    return {GetPlayerSkillLevel(player), !player.ztcId.empty(),
            std::ranges::any_of(ids, [](int id) { return id > 0; })};
}

bool IsCourseOffered(const SkillCourse& course, const CourseAccess& access) {
    // Asked before the type, so that the mask hides even normal and free courses.
    if (gamedata::IsCourseMasked(course.courseId, course.seasonId))
        return false;
    switch (TypeOf(course)) {
        case CourseType::Normal:
        case CourseType::Free: return true;
        // Promotion reaches one level ahead: a player of level 9 is offered level 10, but not 11.
        case CourseType::Promotion: return access.skillLevel >= course.skillLevel - 1;
        case CourseType::Championship: return IsChampionshipOpen(access);
    }
    return false;
}

// Takes it that the course is offered: mask and skill level are not checked again. With the same
// access, only a promotion course can be on show and still be locked.
bool IsCoursePlayable(const SkillCourse& course, const CourseAccess& access) {
    switch (TypeOf(course)) {
        case CourseType::Normal:
        case CourseType::Free: return true;
        case CourseType::Promotion: return AreChartsUnlocked(course);
        case CourseType::Championship: return IsChampionshipOpen(access);
    }
    return false;
}

// Needs a record. Build adds no entry without one, but a default-made entry has a null pointer
// here.
const SkillCourseBlock& SkillLevelEntry::GetBest() const {
    return record->GetBlock(gamedata::SkillRecordKind::Current);
}

// Records are not looked at here, unlike in Build, so a level of this set can still be empty in
// SkillLevelCourses, where SetLevel then returns false.
LevelSet CollectLevels(int mode, int modeVariant, const CourseAccess& access) {
    LevelSet levels;
    if (mode != kNormalMode && modeVariant != kGodModeVariant)
        return levels;
    const auto database = gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(mode);
    if (!database)
        return levels;
    for (const auto& [season, courses] : database->GetSeasons()) {
        for (const auto& [id, course] : courses) {
            if (IsCourseOffered(course, access))
                levels.insert(course.category);
        }
    }
    return levels;
}

std::set<SkillName> CollectSkillNames(int mode, int level, const CourseAccess& access) {
    std::set<SkillName> names;
    const auto database = gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(mode);
    if (!database)
        return names;
    for (const auto& [season, courses] : database->GetSeasons()) {
        for (const auto& [id, course] : courses) {
            // The same clamp as in Add, so that the names belong to the courses of that slot:
            // category 20 counts as level 14.
            if (std::clamp(course.category, 0, kLastLevel) == level && IsCourseOffered(course, access))
                names.insert(
                    {static_cast<std::uint32_t>(course.skillLevel), static_cast<std::uint32_t>(course.skillNameId)});
        }
    }
    return names;
}

int FindOpeningLevel(const LevelSet& levels, int savedLevel) {
    int level = savedLevel;
    // With levels 3 and 7, a saved 5 steps down to 3. A saved 2 runs down to 0 and gives 1,
    // although 1 is not in the set.
    while (!levels.contains(level) && level >= kFirstLevel)
        --level;
    return level < kFirstLevel ? kFirstLevel : level;
}

int FindLevelAtOrBelow(const LevelSet& levels, int level) {
    while (!levels.contains(level) && level > 0)
        --level;
    return level;
}

int FindNeighbourLevel(const LevelSet& levels, int level, int delta) {
    if (delta < 0) {
        // lower_bound finds the first level not below the given one, so the one before it is
        // strictly lower. With levels 3, 7 and 12, 7 leads to 3 or 12, and 5, which is not in the
        // set, to 3 or 7.
        const auto below = levels.lower_bound(level);
        return below == levels.begin() ? 0 : *std::prev(below);
    }
    const auto above = levels.upper_bound(level);
    return delta > 0 && above != levels.end() ? *above : 0;
}

int ReadSavedMode(std::int32_t saved) {
    return saved == kGodMode ? kGodMode : kNormalMode;
}

int ReadSavedLevel(std::int32_t saved) {
    return std::clamp<std::int32_t>(saved, 0, kLastLevel);
}

// Dots stand 350 / count apart. For four they are at 408, 496, 583 and 671, for three at 365, 481
// and 598, with fractions cut off. The count is a divisor and must not be 0.
int GetLevelDotX(int index, int count) {
    const float half = count % 2 == 0 ? 0.5f : 0.0f;
    return static_cast<int>((static_cast<float>(index) + half) / static_cast<float>(count) * kDotSpan + kDotLeft);
}

Glide StepGlide(const Glide& glide, int targetX, int targetY) {
    constexpr float kDeceleration = 0.5f;
    constexpr float kMaxSpeed = 1024;
    const float dx = static_cast<float>(targetX - glide.x);
    const float dy = static_cast<float>(targetY - glide.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    Glide next = glide;
    // At the target there is no direction to move in, and the division would be by zero.
    if (distance > 0) {
        next.x = static_cast<int>(static_cast<float>(glide.x) + dx * glide.speed / distance);
        next.y = static_cast<int>(static_cast<float>(glide.y) + dy * glide.speed / distance);
        next.speed = std::clamp(glide.speed - kDeceleration, 0.0f, kMaxSpeed);
    }
    // The distance is the one before this step, so a step that overshoots is replaced by the
    // target itself: 8 pixels away at speed 20, the panel lands at once. A glide that runs out of
    // speed early jumps the rest of the way.
    if (distance < next.speed || next.speed < 1.0f)
        next = {targetX, targetY, 0};
    return next;
}

void SkillLevelCourses::Build(const CourseAccess& access) {
    Clear();
    const auto& courses = gamedata::GameData<CSkillAnalyzerCourseData>();
    const auto& records = gamedata::GameData<SkillAnalyzerGameData>();
    for (int mode = kNormalMode; mode < kModeCount; ++mode) {
        // Creates the mode's slots even when a database is missing, so that after Build both modes
        // are counted and their slots can be found, though empty.
        m_modes[mode];
        const auto database = courses.GetCourseDatabase(mode);
        const auto recordDatabase = records.GetRecordDatabase(mode);
        if (!database || !recordDatabase)
            continue;
        for (const auto& [season, seasonCourses] : database->GetSeasons()) {
            for (const auto& [id, course] : seasonCourses) {
                const SkillCourseRecord* record = recordDatabase->GetRecord(season, id);
                // The entry points at the course and the record without copying them, so both must
                // stay in place until Clear or the next Build.
                if (record && IsCourseOffered(course, access))
                    Add(mode, {&course, record, IsCoursePlayable(course, access)});
            }
        }
    }
    FinishBuild();
}

void SkillLevelCourses::Add(int mode, const SkillLevelEntry& entry) {
    SkillLevelSlot& slot = m_modes[mode][std::clamp(entry.course->category, 0, kLastLevel)];
    slot.entries.push_back(entry);
    // Leaves the cursor on the last course added, which is where a level opens until the cursor is
    // moved.
    slot.cursor = static_cast<int>(slot.entries.size()) - 1;
    // Only a sum until FinishBuild divides it.
    slot.average += entry.GetBest().achievementRate;
}

// Must run once, after the last Add, as a second run would divide again. Rates of 9900 and 9501
// give 9700; the remainder is dropped.
void SkillLevelCourses::FinishBuild() {
    for (int mode = kNormalMode; mode < kModeCount; ++mode) {
        for (SkillLevelSlot& slot : m_modes[mode]) {
            if (!slot.IsEmpty())
                slot.average /= static_cast<int>(slot.entries.size());
        }
    }
}

void SkillLevelCourses::Clear() {
    m_modes.clear();
    m_currentLevel = 0;
    m_currentMode = kNormalMode;
}

SkillLevelSlot* SkillLevelCourses::FindMutableSlot(int mode, int level) {
    return const_cast<SkillLevelSlot*>(std::as_const(*this).FindSlot(mode, level));
}

const SkillLevelSlot* SkillLevelCourses::FindSlot(int mode, int level) const {
    // A lookup with find adds no mode, so CountModes is not changed by asking.
    const auto found = m_modes.find(mode);
    if (found == m_modes.end() || level < 0 || level >= kLevelClassCount)
        return nullptr;
    return &found->second[level];
}

bool SkillLevelCourses::SetLevel(int mode, int level) {
    level = std::clamp(level, kFirstLevel, kLastLevel);
    SkillLevelSlot* slot = FindMutableSlot(mode, level);
    if (!slot || slot->IsEmpty())
        return false;
    // Read before the current mode and level change, since GetSelected depends on both. Within one
    // mode nothing is remembered, and the level keeps its own cursor.
    const SkillLevelEntry* before = mode != m_currentMode ? GetSelected() : nullptr;
    const SkillCourse* remembered = before ? before->course : nullptr;
    m_currentLevel = level;
    m_currentMode = mode;
    if (remembered) {
        const auto same = std::ranges::find_if(
            slot->entries, [&](const SkillLevelEntry& entry) { return HaveSameCharts(*entry.course, *remembered); });
        if (same != slot->entries.end())
            slot->cursor = static_cast<int>(same - slot->entries.begin());
    }
    return true;
}

int SkillLevelCourses::MoveCursor(int delta) {
    SkillLevelSlot* slot = FindMutableSlot(m_currentMode, m_currentLevel);
    if (!slot || slot->IsEmpty())
        return 0;
    // The slot must not be empty here: with no entries the upper bound would be -1, below the
    // lower one.
    const int moved = std::clamp(slot->cursor + delta, 0, static_cast<int>(slot->entries.size()) - 1);
    if (moved == slot->cursor)
        return 0;
    slot->cursor = moved;
    return delta;
}

bool SkillLevelCourses::PickRandomPlayableCourse(platform::RandomEngine& engine) {
    // Level 11 falls back to 10 and level 12 to 11; other levels fall back to 1.
    const int fallback = m_currentLevel == kFirstPromotionFallback  ? kFirstPromotionFallback - 1
                         : m_currentLevel == kLastPromotionFallback ? kLastPromotionFallback - 1
                                                                    : kFirstLevel;
    for (const int level : {m_currentLevel, fallback}) {
        SkillLevelSlot* slot = FindMutableSlot(m_currentMode, level);
        const std::vector<int> playable = slot ? PlayableIndexes(*slot) : std::vector<int>{};
        if (!playable.empty()) {
            m_currentLevel = level;
            // The draw is among the playable indexes only: with entries 0, 2 and 5 playable, a
            // draw of 1 puts the cursor on entry 2.
            slot->cursor = playable[engine.Below(static_cast<std::uint32_t>(playable.size()))];
            return true;
        }
    }
    // Nothing to pick: level 1's first course, where level 1 has one. Without one the selection stays, as a level
    // without courses is never shown.
    SkillLevelSlot* first = FindMutableSlot(m_currentMode, kFirstLevel);
    if (first && !first->IsEmpty()) {
        m_currentLevel = kFirstLevel;
        first->cursor = 0;
    }
    // From level 11 or 12 the loop has not searched level 1, so the first course there may be
    // playable after all.
    return IsSelectedPlayable();
}

const SkillLevelEntry* SkillLevelCourses::GetEntry(int offset) const {
    const SkillLevelSlot* slot = GetCurrentSlot();
    if (!slot)
        return nullptr;
    // An empty slot has cursor 0 and no entries, so even offset 0 gives null.
    const int index = slot->cursor + offset;
    return index >= 0 && index < static_cast<int>(slot->entries.size()) ? &slot->entries[index] : nullptr;
}

const SkillLevelEntry* SkillLevelCourses::GetSelected() const {
    return GetEntry(0);
}

int SkillLevelCourses::GetTrackMusicId(int track) const {
    const SkillLevelEntry* entry = GetSelected();
    return entry && track >= 0 && track < gamedata::kCourseTrackCount ? entry->course->tracks[track].musicId : kNoMusic;
}

std::uint32_t SkillLevelCourses::GetTrackChart(int track) const {
    const SkillLevelEntry* entry = GetSelected();
    return entry && track >= 0 && track < gamedata::kCourseTrackCount
               ? static_cast<std::uint32_t>(entry->course->tracks[track].chart)
               : kNoChart;
}

void SkillLevelCourses::ReadFirstJacketAhead() const {
    // Without this check the loader would be asked for kNoMusic and kNoChart.
    if (GetSelected())
        CIndividualJacketLoader::GetInstance().ReadJacketAhead(
            GetTrackMusicId(kFirstTrack), static_cast<int>(GetTrackChart(kFirstTrack)), assets::JacketSize::Big);
}

bool SkillLevelCourses::IsSelectedPlayable() const {
    const SkillLevelEntry* entry = GetSelected();
    return entry && entry->playable;
}

}  // namespace SkillLevelSelect

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "gamedata/course/skill_courses.h"

struct SkillCourseBlock;
struct SkillCourseRecord;
namespace platform {
class RandomEngine;
}

// Which skill-analyzer courses the player sees, grouped by course mode and level, and which of them can be started.
// What the course select decides, without a screen. Main thread only.

namespace SkillLevelSelect {

/// Mode 0 holds the normal courses, mode 1 those of the god mode.
inline constexpr int kNormalMode = 0;
inline constexpr int kGodMode = 1;
inline constexpr int kModeCount = 2;
/// Level classes: 1 to 12 the skill levels, 13 the championship courses, 14 all others.
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 14;
inline constexpr int kLevelClassCount = 15;
/// The mode variant of card entry with which the god mode is offered.
inline constexpr int kGodModeVariant = 1;
inline constexpr int kNoMusic = -1;
inline constexpr std::uint32_t kNoChart = 6;

/// What the course rules know of the player.
struct CourseAccess {
    int skillLevel = 0;
    bool hasChampionshipId = false;
    bool championshipRunning = false;

    /// From the player's profile and the service's settings.
    static CourseAccess OfPlayer();
};

enum class CourseType { Normal = 0, Promotion = 1, Free = 2, Championship = 3 };

/// By its type and the service's table of hidden courses; the player's record is not asked.
bool IsCourseOffered(const SkillCourse& course, const CourseAccess& access);
/// Whether a course that is shown can be started.
bool IsCoursePlayable(const SkillCourse& course, const CourseAccess& access);

struct SkillLevelEntry {
    const SkillCourse* course = nullptr;
    const SkillCourseRecord* record = nullptr;
    bool playable = false;

    const SkillCourseBlock& GetBest() const;
};

struct SkillLevelSlot {
    int cursor = 0;
    std::vector<SkillLevelEntry> entries;
    /// Of the entries' achievement rates, in hundredths of a percent.
    int average = 0;

    bool IsEmpty() const { return entries.empty(); }
};

using LevelSet = std::set<int>;

/// The levels that have courses offered in a mode; mode 1 only with the god mode's variant.
LevelSet CollectLevels(int mode, int modeVariant, const CourseAccess& access);

/// A course's skill level and the name of its skill, which its panel shows.
struct SkillName {
    std::uint32_t level = 0;
    std::uint32_t nameId = 0;

    auto operator<=>(const SkillName&) const = default;
};
/// Those of the courses offered at a level of a mode, each once.
std::set<SkillName> CollectSkillNames(int mode, int level, const CourseAccess& access);
/// The level that the select opens at: the saved one when it is in the set, else the nearest lower one, else 1.
int FindOpeningLevel(const LevelSet& levels, int savedLevel);
/// The level kept over a mode change: the same or the nearest lower one in the set, 0 when there is none.
int FindLevelAtOrBelow(const LevelSet& levels, int level);
/// The next level of the set in the direction of `delta`, or none (0).
int FindNeighbourLevel(const LevelSet& levels, int level, int delta);
/// The saved mode (any but 1 reads as 0) and level (held to 0..14).
int ReadSavedMode(std::int32_t saved);
int ReadSavedLevel(std::int32_t saved);
/// Where the dot of the level at `index` of `count` stands: an even count is centred on x 540, an odd one starts at
/// x 365.
int GetLevelDotX(int index, int count);

/// Where a panel stands and how fast it glides, in pixels a frame.
struct Glide {
    int x = 0;
    int y = 0;
    float speed = 0;

    bool IsMoving() const { return speed > 0; }
};
/// One frame towards the target: the speed falls by half a pixel each frame, and the panel lands on the target once
/// it is nearer than a step or slower than a pixel a frame.
Glide StepGlide(const Glide& glide, int targetX, int targetY);

/// The visible courses of both modes, and the selection among them.
class SkillLevelCourses {
public:
    /// Every course of both modes that the player has a record of and may see.
    void Build(const CourseAccess& access);
    /// False, with nothing changed, for a level without courses. Keeps the course whose three charts are the same
    /// when the mode changes.
    bool SetLevel(int mode, int level);
    /// The distance moved; 0 at either end.
    int MoveCursor(int delta);
    /// At time-up: a playable course of this level, or of the level below a promotion level, or level 1's first.
    /// False when the course that it leaves selected cannot be started.
    bool PickRandomPlayableCourse(platform::RandomEngine& engine);
    void Clear();

    int GetCurrentLevel() const { return m_currentLevel; }
    int GetCurrentMode() const { return m_currentMode; }
    const SkillLevelSlot* FindSlot(int mode, int level) const;
    const SkillLevelSlot* GetCurrentSlot() const { return FindSlot(m_currentMode, m_currentLevel); }
    /// Null while no course is selected.
    const SkillLevelEntry* GetSelected() const;
    /// Null outside the slot.
    const SkillLevelEntry* GetEntry(int offset) const;
    int GetTrackMusicId(int track) const;
    std::uint32_t GetTrackChart(int track) const;
    bool IsSelectedPlayable() const;
    /// Starts reading the big jacket of the selected course's first track, which the loading screen shows once the
    /// course is decided; nothing without a selected course.
    void ReadFirstJacketAhead() const;
    int CountModes() const { return static_cast<int>(m_modes.size()); }

private:
    void Add(int mode, const SkillLevelEntry& entry);
    void FinishBuild();
    SkillLevelSlot* FindMutableSlot(int mode, int level);

    std::map<int, std::array<SkillLevelSlot, kLevelClassCount>> m_modes;
    int m_currentLevel = 0;
    int m_currentMode = kNormalMode;
};

}  // namespace SkillLevelSelect

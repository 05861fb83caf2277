#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gamedata {

// The map of the Zuda Rozud: musics in courses, each opened by the ones before it. The player's progress is in the
// chart records. Texts are code page 932. Any thread may read the tables.

inline constexpr int kZudaRozudCourseCount = 11;
/// With entry 0, which is empty.
inline constexpr int kZudaRozudEntryCount = 79;
/// Entry 0 stands for a music of no entry.
inline constexpr int kFirstZudaRozudEntry = 1;

}  // namespace gamedata

struct ZudaRozudCourse {
    std::string title;  ///< Empty for a course that the data leaves out.
    std::vector<int> requiredCourses;
};

struct ZudaRozudDialogueLine {
    std::string bubbleLayer;
    std::string speaker;
    std::string text;
};

/// Played on the stage-loading screen before an entry's first play.
struct ZudaRozudMatchingEffect {
    int packageId = 0;
    std::string movieName;
    std::string soundPath;
    int priorityOffset = 0;
};

const std::map<int, int>& DefaultZudaRozudHitPoints();

struct ZudaRozudEntry {
    /// None for the fourth-tier chart, which does no damage.
    std::optional<int> GetHitPoints(int difficulty) const;
    /// No lines when there is no such page.
    std::span<const ZudaRozudDialogueLine> GetDialogue(int difficulty) const;

    int course = 0;
    int musicId = 0;  ///< 0 for an entry that the data leaves out.
    std::vector<int> prerequisites;
    std::string iconImage;
    std::string charaImage;
    std::string shadowImage;
    std::vector<std::vector<ZudaRozudDialogueLine>> dialoguePages;
    std::string guideIcon;
    std::string guideName;
    std::string openText;
    std::string lockedText;
    std::map<int, int> hitPoints = DefaultZudaRozudHitPoints();
    std::optional<ZudaRozudMatchingEffect> matchingEffect;
};

/// Null when the entry's music is not available.
const ZudaRozudEntry* GetZudaRozudEntry(int entry);
/// Null for a number out of range.
const ZudaRozudCourse* GetZudaRozudCourse(int course);

namespace gamedata {

/// The numbers of a course's entries, ascending.
std::vector<int> GetZudaRozudCourseEntries(int course);

}  // namespace gamedata

/// 0 when no entry has the music.
int FindZudaRozudEntryByMusic(int musicId);

bool IsZudaRozudEntryOpen(int entry, int difficulty);
bool IsZudaRozudCourseComplete(int course, int difficulty);
/// True for a number out of range.
bool IsZudaRozudCourseOpen(int course);
/// True for an entry with an effect that the player has never played.
bool IsZudaRozudMatchingEffectDue(int entry);

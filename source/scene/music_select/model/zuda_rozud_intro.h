#pragma once

#include "gamedata/progress/zuda_rozud_rules.h"

namespace MusicSelect {

// Whether music select opens with the introduction of the newest Zuda Rozud course: its subtitle, and for a course
// not told of before also its story. Main thread or the scene's load thread.

struct ZudaRozudIntro {
    int course = gamedata::kNoZudaRozudCourse;  ///< None without an introduction.
    /// The course has not been told of before: its story message and its story window follow the subtitle.
    bool newCourse = false;
    /// The list opens in the course's folder rather than in the stored one.
    bool opensCourse = false;

    bool IsShown() const { return course != gamedata::kNoZudaRozudCourse; }
    /// The package of the course's introduction.
    int GetPackage() const;
};

/// The lowest course whose opening is introduced.
inline constexpr int kFirstIntroducedZudaRozudCourse = 3;
/// A course is introduced at most this often, unless it is newer than the newest one seen.
inline constexpr int kMostZudaRozudIntroductions = 20;
/// The introductions of courses 0 to 6, of 7, 8 and 10, and of 9.
inline constexpr int kZudaRozudIntroPackages[] = {296, 297, 298};
/// The words of the introductions, in the cabinet's language.
inline constexpr int kZudaRozudIntroTextPackage = 299;

/// Decides the introduction of this music select and, when there is one, counts it and remembers the course as the
/// last one introduced, and as told of when it is new.
ZudaRozudIntro TakeZudaRozudIntro(bool matchingOpen);

/// Remembers the course of the folder that the list opens in as the newest one whose introduction was seen.
void NoteZudaRozudFolderSeen(int folderId);

}  // namespace MusicSelect

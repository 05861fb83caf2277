#pragma once

namespace gamedata {

// The Zuda Rozud's rules: each entry has points, which playing its music wears down. Main thread only.

inline constexpr int kNoZudaRozudCourse = -1;

}  // namespace gamedata

bool IsZudaRozudCourseListed(int course);
int GetLastOpenZudaRozudCourse();
bool IsZudaRozudBonusCourse(int course);

/// Both are 0 when the entry's music is not available.
int GetZudaRozudEntryTotal(int entry);
int GetZudaRozudEntryPoints(int entry, int difficulty);

/// What one play takes from an entry. `rate` is 0 to 1.
int CalcZudaRozudPoints(int entry, int difficulty, int resultKind, int result, bool boosted, float rate, int bonusStep);

bool IsHexaEpisodeFullyUnlocked(int course);
/// After the player's data is loaded.
void MarkCompletedZudaRozudCourses();

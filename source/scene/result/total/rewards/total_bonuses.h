#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/text/localized_text.h"

struct ExtendEntry;
struct PlayerInfo;

namespace scene {

// The bonuses of the total result that do not come from stamp sheets, and how they are paid. Main thread only.

/// Of extend type 3, by the kind in its first number.
enum class TotalBonusKind { FirstPlay = 1, Event = 2, SkillAnalyzer = 3 };

struct TotalBonus {
    int id = 0;
    int packets = 0;
    int blocks = 0;
    std::string name;  ///< The message of the skill-analyzer bonus.
    std::string description;
};

/// The digit runs of a list text such as "512,256,128", at most 16; empty without any.
std::vector<int> ReadBonusList(std::string_view text);
/// The skill-analyzer bonus for a course clear with that many repeat clears, from the newest kind-3 entry or the
/// defaults. The entry's message is its Japanese in Japan and its English elsewhere; the default message is in the
/// language itself, ready to draw.
TotalBonus GetSkillAnalyzerBonusFor(int repeatClears, std::span<const ExtendEntry> entries, TextLanguage language);
/// The kind-2 entries in order of their ids.
std::vector<TotalBonus> ListEventBonuses(std::span<const ExtendEntry> entries, bool japanese);
/// The newest kind-1 entry.
std::optional<TotalBonus> FindFirstPlayBonus(std::span<const ExtendEntry> entries);

/// How many of the current course set's records were cleared before and again, and whether one was cleared for the
/// first time in this credit.
struct CourseClears {
    int repeats = 0;
    bool newClear = false;
};

}  // namespace scene

scene::CourseClears CountSkillCourseClears();
/// None unless a course of the current set was cleared for the first time.
std::optional<scene::TotalBonus> GetSkillAnalyzerBonus();

namespace scene {

/// Adds to both currencies and to what the credit gained.
void CreditTotalBonus(PlayerInfo& player, int packets, int blocks);

}  // namespace scene

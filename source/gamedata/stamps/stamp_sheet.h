#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ExtendEntry;

namespace gamedata {

// The reward cards that the service defines as extend entries and the player fills, a stamp a credit. docs/modes.md
// describes their definition text. Main thread only.

enum class StampSheetKind : int {
    None = 0,
    Plain = 5,
    Daily = 7,   ///< Its stamps come from a counter that grows by one a day.
    Weekly = 8,  ///< Each cell belongs to a week, and the player's item holds one bit for each.
    Grouped = 10,
};

}  // namespace gamedata

struct StampSheetCell {
    /// Applies the entries of a definition text that name the cell.
    void Parse(const std::string& text, int cellIndex);

    int blockAmount = 0;
    int packetAmount = 0;
    int kCount = 0;
    int lCount = 0;
    int value = -1;  ///< An appeal card ('a'), a crew ('c'), or music id * 100 + chart bits ('e').
    bool display = true;
    std::vector<std::uint32_t> dates;  ///< When its weeks begin, in seconds since 1970.
    char kindLetter = 0;
};

struct StampSheet {
    /// Leaves the sheet cleared when the entry defines none. Building a daily sheet brings its counter up to date.
    void Build(const ExtendEntry* definition);
    void Clear() { *this = {}; }

    /// What the clauses that begin at "req:" give for this credit; 0 when one is malformed or unmet.
    int EvaluateRequirement(std::string_view text) const;
    static bool CheckPrerequisites(const std::string& text);

    /// An empty cell for an index out of range.
    const StampSheetCell& GetCell(int index) const;

    /// Stamps the sheet and gives the cell that took the stamp; nothing when it takes none now. Forced, it adds the
    /// bits of `state` whatever the period, and gives the bits from before.
    std::optional<std::uint32_t> ApplyProgress(bool forced) const;
    /// The cell that the next stamp takes, as `ApplyProgress` gives it, without stamping.
    int NextCell() const;

    std::string name;
    std::string secondText;
    std::vector<StampSheetCell> cells;
    gamedata::StampSheetKind kind = gamedata::StampSheetKind::None;
    int id = 0;
    int cellCount = 0;
    int dailyMaximum = 1;
    int weeklyBaseAmount = 0;
    char weeklyRewardLetter = 0;
    int weeklyRewardCount = 0;
    int stampsPerPeriod = 1;
    int rounds = 1;
    int state = 0;           ///< Not 0 when a stamp is due; of a weekly sheet, the week's bit.
    std::string firstImage;  ///< Both or neither are empty.
    std::string secondImage;
    bool prerequisitesMet = true;
};

/// 0 for a guest, and in a tournament.
int CountStampSheets(gamedata::StampSheetKind kind);
/// Builds a kind's sheet by its place in their order; false, with the sheet cleared, when the player has no use for
/// it. Without a sheet it only tells whether there is such a place.
bool GetStampSheet(int index, StampSheet* sheet, gamedata::StampSheetKind kind);

namespace gamedata {

/// The first event entry with that id, or null.
const ExtendEntry* FindStampDefinition(std::uint32_t id);

}  // namespace gamedata

/// The days, beginning at 05:00, since a daily sheet was last built.
int GetDaysSinceStamp(std::uint32_t now);

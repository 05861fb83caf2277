#pragma once

#include <array>
#include <cstdint>

struct DayHistoryEntry {
    static constexpr std::int32_t kNoWeekday = 9;
    bool hasDate = false;
    bool operated = false;       ///< The cabinet ran that day.
    std::int32_t dayNumber = 0;  ///< Local days since 1970.
    std::int32_t weekday = kNoWeekday;
    std::int32_t coins = 0;
};

/// The coins of one weekday or one hour of the day, summed over all time.
struct TimeSlotEntry {
    bool active = false;  ///< The cabinet ran in this slot.
    std::int32_t coins = 0;
};

namespace gamedata {

/// Times are seconds.
struct BookkeepingTotals {
    std::uint32_t activeTime = 0;
    std::uint32_t playTime = 0;
    std::uint32_t longestPlayTime = 0;
    std::uint32_t shortestPlayTime = 0;  ///< 0 before the first play.
    std::uint32_t newPlays = 0;
    std::uint32_t continuedPlays = 0;
    std::uint32_t virtualCoinPrints = 0;
    std::uint32_t creditPrints = 0;
    std::uint32_t freeFirstPlays = 0;
};

}  // namespace gamedata

struct BookkeepingDayHistory {
    static constexpr int kDayCount = 371;
    std::array<DayHistoryEntry, kDayCount> days{};  ///< Entry k is k days before today.
    std::array<TimeSlotEntry, 7> weekdays{};        ///< From Sunday.
    std::array<TimeSlotEntry, 24> hours{};
    gamedata::BookkeepingTotals totals;
};

/// The operator's bookkeeping. Nothing is counted while it is off; setting the clock turns it on.
struct BookkeepingBlock : BookkeepingDayHistory {
    bool enabled = false;
    /// In cabinet time, 0 for none. Neither is stored.
    std::uint32_t activeTimeStart = 0;
    std::uint32_t playStart = 0;
};

/// Forgets all days, slots and totals.
void ClearBookkeeping(BookkeepingDayHistory& history);
/// Rolls the history forward to today. A clock that went back to an earlier day clears everything.
void UpdateDayHistory(BookkeepingBlock& book);
/// Dates today's entry, and every older one that has no date.
void FillDayHistory(BookkeepingDayHistory& history);
/// Counts printed cards that the player bought, by how they were paid; nothing while the bookkeeping is off.
void CountBoughtPrints(BookkeepingBlock& book, bool paidWithVorlix, int cards);

namespace gamedata {

/// Counts newly inserted coins for today, this weekday and this hour.
void CountBookkeepingCoins(BookkeepingBlock& book, int coins);
/// Writes what the bookkeeping has counted in the background, as the credits that it counts are kept at once: a
/// power cut before the next save at the end of a play loses neither. Nothing while the bookkeeping is off.
void KeepBookkeeping(const BookkeepingBlock& book);

}  // namespace gamedata

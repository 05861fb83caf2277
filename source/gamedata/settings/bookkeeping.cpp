/*
 * Counts coins by day, weekday and hour, and bought prints in running totals. Counting coins first
 * rolls the day history to the cabinet's current day, so that entry 0 is the one to add to, and
 * then queues the whole block for saving. Rolling the history alone saves nothing. The cabinet
 * clock decides the day, so setting it can shift or clear the history.
 */
#include "gamedata/settings/bookkeeping.h"

#include <algorithm>
#include <utility>

#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "host/zel/log.h"
#include "platform/math/numbers.h"

namespace {

// The division drops the time of day: 1700000000 seconds give day 19675.
std::int32_t Today() {
    return static_cast<std::int32_t>(gamedata::GetCabinetTime() / gamedata::kSecondsPerDay);
}

/// A count of coins stops at the end of its range, and the log says so, where a wrap would show it negative.
void AddCoins(std::int32_t& count, int coins, const char* slot) {
    const std::int32_t before = count;
    if (!platform::AddWithinRange(count, coins))
        zel_log_warning("Bookkeeping", "adding %d coins to %s (%d) passes the range of the count; it stops at %d",
                        coins, slot, before, count);
}

// For two elapsed days, entry 0 moves to 2, entries 0 and 1 become blank and the oldest two fall
// out. From 371 days on, the clamp keeps the fill inside the array and every entry is blanked.
void ShiftDays(BookkeepingDayHistory& history, std::int32_t elapsedDays) {
    const int count = std::min(elapsedDays, BookkeepingDayHistory::kDayCount);
    std::shift_right(history.days.begin(), history.days.end(), count);
    std::fill_n(history.days.begin(), count, DayHistoryEntry{});
}

}  // namespace

// Only the history part is assigned, so a BookkeepingBlock passed here keeps its enabled flag and
// start times.
void ClearBookkeeping(BookkeepingDayHistory& history) {
    history = {};
}

void UpdateDayHistory(BookkeepingBlock& book) {
    if (!book.enabled)
        return;
    const std::int32_t today = Today();
    const std::int32_t latest = std::ranges::max(book.days, {}, &DayHistoryEntry::dayNumber).dayNumber;
    // Without a dated day the list starts afresh, while the weekday, hour and total counts stay.
    if (latest <= 0) {
        book.days = {};
        FillDayHistory(book);
    } else if (today < latest && !gamedata::IsCabinetClockSet()) {
        // Only a clock that the operator set back clears the counts. One that is not set, as when its record was lost
        // and took its default, leaves them to be dated again once the operator sets it.
        static bool told = false;
        if (!std::exchange(told, true))
            zel_log_warning("Bookkeeping",
                            "the clock is not set and lies %d days before the bookkeeping's newest day; its counts "
                            "are kept, and today's go to that day, until the clock is set",
                            latest - today);
    } else if (today < latest) {
        ClearBookkeeping(book);
        FillDayHistory(book);
    } else if (today > latest) {
        // Shifting blanks entry 0 before FillDayHistory dates it. From day 20000 to 20003, entries
        // 1 and 2 become days on which the cabinet did not run.
        ShiftDays(book, today - latest);
        FillDayHistory(book);
    }
    book.weekdays[GetCabinetDayOfWeek()].active = true;
    book.hours[GetCabinetHour()].active = true;
}

void FillDayHistory(BookkeepingDayHistory& history) {
    const std::int32_t today = Today();
    // This replaces the whole entry, its coins included, so entry 0 must hold nothing worth
    // keeping when this is called.
    history.days[0] = {.hasDate = true, .operated = true, .dayNumber = today, .weekday = gamedata::WeekdayOfDay(today)};
    for (int age = 1; age < BookkeepingDayHistory::kDayCount; ++age) {
        if (!history.days[age].hasDate)
            history.days[age] = {
                .hasDate = true, .dayNumber = today - age, .weekday = gamedata::WeekdayOfDay(today - age)};
    }
}

namespace gamedata {

void CountBookkeepingCoins(BookkeepingBlock& book, int coins) {
    if (!book.enabled)
        return;
    // Must come before the adding, or the first coins after midnight would count for the day
    // before.
    UpdateDayHistory(book);
    AddCoins(book.days[0].coins, coins, "today's coins");
    AddCoins(book.weekdays[GetCabinetDayOfWeek()].coins, coins, "this weekday's coins");
    AddCoins(book.hours[GetCabinetHour()].coins, coins, "this hour's coins");
    KeepBookkeeping(book);
}

void KeepBookkeeping(const BookkeepingBlock& book) {
    if (book.enabled)
        QueueCabinetBlock(book);
}

}  // namespace gamedata

// A negative number of cards, cast to unsigned, would lower the total or wrap it, so it is turned
// away along with zero.
void CountBoughtPrints(BookkeepingBlock& book, bool paidWithVorlix, int cards) {
    if (!book.enabled || cards <= 0)
        return;
    (paidWithVorlix ? book.totals.virtualCoinPrints : book.totals.creditPrints) += static_cast<std::uint32_t>(cards);
    gamedata::KeepBookkeeping(book);
}

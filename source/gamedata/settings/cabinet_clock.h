#pragma once

#include <cstdint>

namespace gamedata {

inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerHour = 3600;
inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kDaysPerWeek = 7;

/// The weekday of a day counted from 1970-01-01, a Thursday; 0 is Sunday.
constexpr int WeekdayOfDay(std::int32_t day) {
    constexpr int kThursday = 4;
    return ((day + kThursday) % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek;
}

/// The cabinet's local time in seconds since 1970: the platform clock plus the operator's offset.
std::uint32_t GetCabinetTime();
/// Whether the operator has set the clock since its record was last made anew.
bool IsCabinetClockSet();

}  // namespace gamedata

/// 0 is Sunday.
int GetCabinetDayOfWeek();
int GetCabinetHour();

namespace gamedata {

/// The clock that the network sets, in seconds and without the offset, which the e-money schedule goes by.
std::uint32_t GetWallClockTime();

}  // namespace gamedata

/// Its date as yyyymmdd; the day begins at 01:00.
std::uint32_t GetTodayDateNumber();

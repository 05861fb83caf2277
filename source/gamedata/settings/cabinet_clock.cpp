/*
 * Derives the cabinet's local time, weekday and hour from the platform's own clock plus the stored
 * offset, and a separate date from the UTC clock, which the offset doesn't touch.
 */
#include "gamedata/settings/cabinet_clock.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/time.h"

namespace {

std::uint32_t ReadSeconds(ZelClock clock) {
    constexpr int kMillisecondsPerSecond = 1000;
    return static_cast<std::uint32_t>(zel_time_now_msec(clock) / kMillisecondsPerSecond);
}

}  // namespace

namespace gamedata {

std::uint32_t GetCabinetTime() {
    const CCabinetSettingGameData* settings = FindGameData<CCabinetSettingGameData>();
    // A negative offset works in unsigned arithmetic, since the sum wraps back: 7200 plus -3600
    // gives 3600. Without settings the offset is 0.
    return ReadSeconds(ZelClock::Own) + (settings ? settings->clock.offsetSeconds : 0);
}

bool IsCabinetClockSet() {
    const CCabinetSettingGameData* settings = FindGameData<CCabinetSettingGameData>();
    return settings && settings->clock.isSet;
}

}  // namespace gamedata

int GetCabinetDayOfWeek() {
    return gamedata::WeekdayOfDay(static_cast<std::int32_t>(gamedata::GetCabinetTime() / gamedata::kSecondsPerDay));
}

int GetCabinetHour() {
    return zel_time_to_date(gamedata::GetCabinetTime()).hour;
}

namespace gamedata {

std::uint32_t GetWallClockTime() {
    return ReadSeconds(ZelClock::Utc);
}

}  // namespace gamedata

std::uint32_t GetTodayDateNumber() {
    constexpr int kFirstYear = 1900;
    // Taking off an hour keeps 00:30 on the day before.
    const ZelDate date = zel_time_to_date_utc(std::int64_t{gamedata::GetWallClockTime()} - gamedata::kSecondsPerHour);
    // Years count from 1900 and months from 0, so 124, 0 and 5 give 20240105.
    return (date.year + kFirstYear) * 10000 + (date.month + 1) * 100 + date.day;
}

/*
 * Derives the local time and its texts from the host's clock by adding the zone offset, in
 * seconds, to its milliseconds.
 */
#include "platform/clock.h"

#include "host/zel/time.h"
#include "platform/text/format.h"

namespace {

constexpr int kMsPerSecond = 1000;
// 86,400,000 fits an int, and so does any remainder by it.
constexpr int kMsPerDay = 24 * 60 * 60 * kMsPerSecond;

}  // namespace

namespace platform {

std::uint32_t GetTickMs() {
    return static_cast<std::uint32_t>(zel_time_tick_msec());
}

std::int64_t GetLocalTimeMs() {
    return zel_time_now_msec() + std::int64_t{zel::ZoneOffset()} * kMsPerSecond;
}

}  // namespace platform

std::int32_t GetLocalTimeOfDayMs() {
    return static_cast<std::int32_t>(platform::GetLocalTimeMs() % kMsPerDay);
}

std::string GetTimeStampText() {
    // Read once, so that the seconds and the milliseconds belong to the same moment.
    const std::int64_t now = platform::GetLocalTimeMs();
    const ZelDate date = zel_time_to_date(now / kMsPerSecond);
    return FormatString("%02d:%02d'%02d\"%03d", date.hour, date.minute, date.second,
                        static_cast<int>(now % kMsPerSecond));
}

std::string MakeTimeStampName() {
    const ZelDate date = zel_time_to_date(platform::GetLocalTimeMs() / kMsPerSecond);
    // The month counts from 0, hence the + 1; year 2026 gives 26.
    return FormatString("%02d%02d%02d_%02d%02d%02d", date.year % 100, date.month + 1, date.day, date.hour, date.minute,
                        date.second);
}

#pragma once

#include <chrono>
#include <cstdint>

// The host clock. Every clock, sleep and time-out of the game goes through it.

/// A cabinet has a clock of its own and one that the network sets. On this host both are the machine's, in UTC.
enum class ZelClock { Own = 0, Utc = 1 };

struct ZelDate {
    int year = 70;  ///< Counted from 1900.
    int month = 0;  ///< Counted from 0.
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  ///< 0 is Sunday.
    int yearDay = 0;
};

/// Milliseconds since 1970.
std::int64_t zel_time_now_msec(ZelClock clock = ZelClock::Utc);

/// Monotonic milliseconds since the process started.
std::int64_t zel_time_tick_msec();

/// The date of local seconds, to which the cabinet's clock offset has been added already.
ZelDate zel_time_to_date(std::int64_t seconds);
/// The date in UTC.
ZelDate zel_time_to_date_utc(std::int64_t seconds);

/// The inverse of zel_time_to_date_utc. Fields out of range carry over.
std::int64_t zel_time_from_date(const ZelDate& date);

namespace zel {

/// A span, or a moment counted from the start of the process.
using Duration = std::chrono::nanoseconds;
inline constexpr Duration kForever = Duration::max();

/// The monotonic clock at full resolution.
Duration Now();

void SleepFor(Duration span);
void SleepUntil(Duration moment);

/// How many seconds the machine's time zone is ahead of UTC.
int ZoneOffset();

/// Processor time that the calling thread has used. Real on either clock, so only for measurements.
Duration ThreadCpuTime();
/// Processor time that all threads of the process have used, in the same way.
Duration ProcessCpuTime();
/// The machine's monotonic clock, which runs on while the clock is stepped, so only for measurements.
Duration WallTime();

/// What the calling thread has used and met since it started, for measurements.
struct ThreadUsage {
    Duration cpu{};
    std::int64_t pageFaults = 0;   ///< Minor and major.
    std::int64_t waits = 0;        ///< Times that it gave up the processor to wait.
    std::int64_t preemptions = 0;  ///< Times that the system took the processor from it.

    ThreadUsage operator-(const ThreadUsage& before) const;
};
ThreadUsage CurrentThreadUsage();

/// 2026-01-15 12:00:00 UTC, a Thursday.
inline constexpr std::int64_t kSteppedCalendarStart = 1768478400;

/// While this exists the clock is stepped: the creating thread and the threads made through the host run one at
/// a time, each until it blocks in a host call, and the clock jumps to the earliest wake-up once all are blocked.
/// The tick starts at 0 and the time zone is UTC. Host threads that exist already join in.
class SteppedClock {
public:
    explicit SteppedClock(std::int64_t calendarStart = kSteppedCalendarStart);
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
};

bool IsClockStepped();

}  // namespace zel

/*
 * Answers questions about time from the scheduler's clock, real or stepped, and turns seconds into
 * calendar dates and back. Sleeps become deadlines that the scheduler waits for. The processor and
 * wall time readings go past the scheduler to the kernel, so they run on while the clock is
 * stepped.
 */
#include "host/zel/time.h"

#include <sys/resource.h>

#include <ctime>

#include "host/zel/scheduler.h"

using std::chrono::duration_cast;
using std::chrono::milliseconds;

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;

// Makes the tick start with the process rather than with its first reader.
[[maybe_unused]] const zel::Duration g_loadTime = zel::Now();

}  // namespace

std::int64_t zel_time_now_msec(ZelClock) {
    // Stepped time follows from the tick alone: a start of 1768478400 at tick 250 gives
    // 1768478400250.
    if (const auto start = zel::Scheduler::Get().SteppedCalendarStart())
        return *start * kMillisecondsPerSecond + zel_time_tick_msec();
    return duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t zel_time_tick_msec() {
    return duration_cast<milliseconds>(zel::Now()).count();
}

ZelDate zel_time_to_date(std::int64_t seconds) {
    return zel_time_to_date_utc(seconds);
}

ZelDate zel_time_to_date_utc(std::int64_t seconds) {
    std::tm date{};
    const std::time_t time = seconds;
    // Fails when the year does not fit an int; the defaults then give 1 January 1970, a Thursday.
    if (!gmtime_r(&time, &date))
        return {};
    return {date.tm_year, date.tm_mon, date.tm_mday, date.tm_hour,
            date.tm_min,  date.tm_sec, date.tm_wday, date.tm_yday};
}

// The weekday and day of the year are ignored. Month 12 of year 125 carries over to January 2026.
std::int64_t zel_time_from_date(const ZelDate& date) {
    std::tm fields{.tm_sec = date.second,
                   .tm_min = date.minute,
                   .tm_hour = date.hour,
                   .tm_mday = date.day,
                   .tm_mon = date.month,
                   .tm_year = date.year};
    return timegm(&fields);
}

namespace zel {

Duration Now() {
    return Scheduler::Get().Now();
}

void SleepFor(Duration span) {
    SleepUntil(Scheduler::Get().DeadlineAfter(span));
}

void SleepUntil(Duration moment) {
    auto lock = Scheduler::Get().Acquire();
    // Never holds, so only the deadline ends the wait, and a moment of kForever does not end.
    const Scheduler::Ready never = [] { return false; };
    Scheduler::Get().Block(lock, never, moment);
}

int ZoneOffset() {
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    // Includes daylight saving: two hours ahead gives 7200. It is 0 on the stepped clock and when
    // the conversion fails.
    return !IsClockStepped() && localtime_r(&now, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
}

namespace {

Duration ReadClock(clockid_t clock) {
    // Zeroed first, so a clock that cannot be read gives 0.
    timespec used{};
    clock_gettime(clock, &used);
    return std::chrono::seconds(used.tv_sec) + Duration(used.tv_nsec);
}

}  // namespace

Duration ThreadCpuTime() {
    return ReadClock(CLOCK_THREAD_CPUTIME_ID);
}

Duration ProcessCpuTime() {
    return ReadClock(CLOCK_PROCESS_CPUTIME_ID);
}

Duration WallTime() {
    return ReadClock(CLOCK_MONOTONIC);
}

ThreadUsage ThreadUsage::operator-(const ThreadUsage& before) const {
    return {cpu - before.cpu, pageFaults - before.pageFaults, waits - before.waits, preemptions - before.preemptions};
}

ThreadUsage CurrentThreadUsage() {
    rusage usage{};
    // RUSAGE_THREAD limits the counts to the calling thread, so both readings of a difference must
    // come from the same one.
    getrusage(RUSAGE_THREAD, &usage);
    return {ThreadCpuTime(), usage.ru_minflt + usage.ru_majflt, usage.ru_nvcsw, usage.ru_nivcsw};
}

SteppedClock::SteppedClock(std::int64_t calendarStart) {
    Scheduler::Get().StartStepping(calendarStart);
}

SteppedClock::~SteppedClock() {
    Scheduler::Get().StopStepping();
}

bool IsClockStepped() {
    // Only the stepped clock has a calendar start, so its presence tells which clock runs.
    return Scheduler::Get().SteppedCalendarStart().has_value();
}

}  // namespace zel

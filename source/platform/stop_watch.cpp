/*
 * Keeps the clock value at which the reading would have been 0, so that a running reading is one
 * subtraction.
 */
#include "platform/stop_watch.h"

#include <utility>

#include "host/zel/time.h"

StopWatch::StopWatch() : StopWatch([] { return static_cast<double>(zel_time_tick_msec()); }) {}

StopWatch::StopWatch(Clock clock) : m_clock(std::move(clock)) {}

void StopWatch::Start() {
    if (m_running)
        return;
    // Stopped at 300 and resumed at 1000, the start becomes 700, and at 1050 the reading is 350.
    m_start = m_clock() - m_accumulated;
    m_running = true;
}

void StopWatch::Stop() {
    m_accumulated = Measure();
    m_running = false;
}

void StopWatch::Reset() {
    m_accumulated = 0.0;
    m_running = false;
}

void StopWatch::Restart() {
    Reset();
    Start();
}

double StopWatch::GetElapsed() const {
    constexpr double kBias = 0.0001;
    return Measure() + kBias;
}

double StopWatch::Measure() const {
    return m_running ? m_clock() - m_start : m_accumulated;
}

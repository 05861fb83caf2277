#pragma once

#include <functional>

/// Measures milliseconds on a replaceable clock.
class StopWatch {
public:
    using Clock = std::function<double()>;

    /// On the host's millisecond tick.
    StopWatch();
    explicit StopWatch(Clock clock);

    /// Goes on from the time measured so far; does nothing while running.
    void Start();
    /// Holds the reading.
    void Stop();
    /// Stopped, at 0.
    void Reset();
    /// Running, from 0.
    void Restart();

    bool IsRunning() const { return m_running; }

    /// Every reading is 0.0001 too high, so that a limit counts as reached at the very moment it is due.
    double GetElapsed() const;

private:
    double Measure() const;

    Clock m_clock;
    double m_start = 0.0;
    double m_accumulated = 0.0;
    bool m_running = false;
};

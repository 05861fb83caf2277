#pragma once

#include <chrono>

/// An allowance of time that can be paused.
class Countdown {
public:
    using Duration = std::chrono::nanoseconds;
    enum class State { Stopped = 0, Paused = 1, Running = 2 };

    /// Paused, with all of the time left.
    void Arm(Duration duration);
    void Resume();
    /// A countdown whose time is up stays running.
    void Pause();

    State GetState() const { return m_state; }
    /// 0 when stopped; negative once the time is up.
    Duration GetRemaining() const;
    bool HasTimeLeft() const;

private:
    State m_state = State::Stopped;
    Duration m_end{};
    Duration m_pausedAt{};
};

/// The play time of a premium-time credit.
Countdown& GetSharedCountdown();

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
    /// Only a countdown whose time is up is paused.
    void PauseIfExpired();

    State GetState() const { return m_state; }
    /// 0 when stopped; negative once the time is up.
    Duration GetRemaining() const;
    bool HasTimeLeft() const;
    /// Its time is up; never while stopped.
    bool IsExpired() const;

private:
    void PauseNow();

    State m_state = State::Stopped;
    Duration m_end{};
    Duration m_pausedAt{};
};

/// The play time of a premium-time credit.
Countdown& GetSharedCountdown();

/// Set by the result of a premium-time track when START is held past the end of the time, to have the track
/// played once more; the main flow takes it when it picks the scene after the result. Main thread only.
bool& IsPremiumTimeRetryPending();

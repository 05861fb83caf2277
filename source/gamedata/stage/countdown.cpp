/*
 * Keeps the end as a point on the zel clock and, while paused, the moment of the pause, so the
 * remaining time is a subtraction and needs no update per frame. Arming leaves the countdown
 * paused; its time runs only after Resume.
 */
#include "gamedata/stage/countdown.h"

#include "host/zel/time.h"

void Countdown::Arm(Duration duration) {
    m_pausedAt = zel::Now();
    m_end = m_pausedAt + duration;
    m_state = State::Paused;
}

void Countdown::Resume() {
    if (m_state != State::Paused)
        return;
    // Moves the end on by the length of the pause: armed for 60 s and resumed 5 s later, it still
    // has 60 s.
    m_end += zel::Now() - m_pausedAt;
    m_state = State::Running;
}

void Countdown::Pause() {
    if (m_state == State::Running && HasTimeLeft())
        PauseNow();
}

void Countdown::PauseIfExpired() {
    if (m_state == State::Running && IsExpired())
        PauseNow();
}

void Countdown::PauseNow() {
    m_pausedAt = zel::Now();
    m_state = State::Paused;
}

Countdown::Duration Countdown::GetRemaining() const {
    if (m_state == State::Stopped)
        return Duration::zero();
    return m_end - (m_state == State::Paused ? m_pausedAt : zel::Now());
}

bool Countdown::HasTimeLeft() const {
    return m_state != State::Stopped && GetRemaining() >= Duration::zero();
}

bool Countdown::IsExpired() const {
    return m_state != State::Stopped && GetRemaining() < Duration::zero();
}

Countdown& GetSharedCountdown() {
    static Countdown countdown;
    return countdown;
}

bool& IsPremiumTimeRetryPending() {
    static bool pending = false;
    return pending;
}

#include "host/cabinet/timeline.h"

#include <algorithm>
#include <cmath>

namespace cabinet {
namespace {

double Seconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

void SwitchTimeline::Set(bool down, Time at) {
    m_changes.emplace(at, down);
}

bool SwitchTimeline::Sample(Time at) {
    bool pressed = false;
    while (!m_changes.empty() && m_changes.begin()->first <= at) {
        m_down = m_changes.begin()->second;
        pressed |= m_down;
        m_changes.erase(m_changes.begin());
    }
    return pressed || m_down;
}

void KnobTimeline::Turn(int units, Duration duration, Time at) {
    m_turns.push_back({at, duration, units});
}

void KnobTimeline::Spin(double unitsPerSecond, int leadUnits, Time at) {
    m_speedChanges.erase(m_speedChanges.lower_bound(at), m_speedChanges.end());
    m_speedChanges.emplace(at, SpeedChange{unitsPerSecond, leadUnits});
}

std::uint16_t KnobTimeline::Sample(Time at) {
    while (!m_speedChanges.empty() && m_speedChanges.begin()->first <= at) {
        const auto [from, change] = *m_speedChanges.begin();
        SpinUntil(from);
        m_speed = change.unitsPerSecond;
        m_position += change.leadUnits;
        m_speedChanges.erase(m_speedChanges.begin());
    }
    SpinUntil(at);
    const double running = SumTurns(at);
    return static_cast<std::uint16_t>(std::llround(m_position + running));
}

void KnobTimeline::SpinUntil(Time at) {
    if (at <= m_spunUntil)
        return;
    m_position += m_speed * Seconds(at - m_spunUntil);
    m_spunUntil = at;
}

/// Folds the finished turns into the position and returns how far the running ones have come.
double KnobTimeline::SumTurns(Time at) {
    const auto isFinished = [at](const PendingTurn& turn) { return at >= turn.start + turn.duration; };
    double running = 0;
    for (const PendingTurn& turn : m_turns) {
        if (isFinished(turn))
            m_position += turn.units;
        else if (at > turn.start)
            running += turn.units * Seconds(at - turn.start) / Seconds(turn.duration);
    }
    std::erase_if(m_turns, isFinished);
    return running;
}

}  // namespace cabinet

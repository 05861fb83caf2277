#pragma once

#include "host/cabinet/cabinet.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cabinet {

/// One contact over time. It is sampled at rising times by a single reader.
class SwitchTimeline {
public:
    void Set(bool down, Time at);
    /// Whether the contact was closed at any moment since the previous sample, up to `at`.
    bool Sample(Time at);

private:
    std::multimap<Time, bool> m_changes;
    bool m_down = false;
};

/// One knob's position over time. It is sampled at rising times by a single reader.
class KnobTimeline {
public:
    void Turn(int units, Duration duration, Time at);
    void Spin(double unitsPerSecond, int leadUnits, Time at);
    std::uint16_t Sample(Time at);

private:
    struct SpeedChange {
        double unitsPerSecond;
        int leadUnits;
    };

    struct PendingTurn {
        Time start;
        Duration duration;
        int units;
    };

    void SpinUntil(Time at);
    double SumTurns(Time at);

    std::vector<PendingTurn> m_turns;
    std::map<Time, SpeedChange> m_speedChanges;
    double m_speed = 0;
    Time m_spunUntil{};
    /// All spinning so far plus the finished turns.
    double m_position = 0;
};

}  // namespace cabinet

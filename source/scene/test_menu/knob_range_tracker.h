#pragma once

#include <cstdint>

namespace test_menu {

/// Follows one knob's raw 16-bit readings during a calibration run: the lowest and highest reading, and how often
/// the reading wrapped over the end of its range while the knob was turned one way.
class KnobRangeTracker {
public:
    enum class Turn { None, Clockwise, Counterclockwise };

    void Update(std::uint16_t reading, Turn turn);
    void ResetTurns() { m_turns = 0; }

    std::uint16_t Current() const { return m_current; }
    /// 0 before the first reading.
    std::uint16_t Lowest() const { return m_hasReading ? m_lowest : 0; }
    std::uint16_t Highest() const { return m_highest; }
    int Turns() const { return m_turns; }

private:
    enum class Zone { Middle, Low, High };

    std::uint16_t m_current = 0;
    std::uint16_t m_lowest = 0;
    std::uint16_t m_highest = 0;
    /// A reading of 0 is a real lowest value, so whether one came is kept apart.
    bool m_hasReading = false;
    int m_turns = 0;
    Zone m_zone = Zone::Middle;
    int m_settleFrames = 0;
};

}  // namespace test_menu

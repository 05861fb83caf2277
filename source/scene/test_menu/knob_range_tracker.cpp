/*
 * Counts wraps by comparing each reading's zone with the last zone that held, before that one is
 * updated: high to low counts when turning clockwise, low to high when counterclockwise.
 */
#include "scene/test_menu/knob_range_tracker.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kHighZone = 0.8;
constexpr double kLowZone = 0.2;
/// A crossing of the middle band that takes this long is no wrap.
constexpr int kSettleFrames = 10;

}  // namespace

namespace test_menu {

void KnobRangeTracker::Update(std::uint16_t reading, Turn turn) {
    const double fraction = static_cast<double>(reading) / std::numeric_limits<std::uint16_t>::max();
    const Zone zone = fraction >= kHighZone ? Zone::High : fraction > kLowZone ? Zone::Middle : Zone::Low;
    m_current = reading;
    m_highest = std::max(m_highest, reading);
    m_lowest = m_hasReading ? std::min(m_lowest, reading) : reading;
    m_hasReading = true;
    if ((turn == Turn::Counterclockwise && zone == Zone::High && m_zone == Zone::Low) ||
        (turn == Turn::Clockwise && zone == Zone::Low && m_zone == Zone::High))
        ++m_turns;
    // Up to nine middle readings keep the old end in m_zone, so high, three middle, then low still
    // counts clockwise; the tenth in a row forgets it.
    if (zone != Zone::Middle) {
        m_settleFrames = 0;
        m_zone = zone;
    } else if (++m_settleFrames >= kSettleFrames) {
        m_zone = Zone::Middle;
    }
}

}  // namespace test_menu

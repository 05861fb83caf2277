/*
 * Smooths the scroll indicator by adding up the eased parts of overlapping movements: Start files
 * the difference from the last target, and each Step sums what the slots have covered so far on
 * top of m_base.
 */
#include "scene/card_entry/name_entry/name_scroll_tween.h"

#include <algorithm>
#include <cmath>

namespace scene {

void NameScrollTween::Reset(int frame) {
    m_slots = {};
    m_base = m_lastTarget = frame;
}

void NameScrollTween::Start(int target) {
    const int delta = target - m_lastTarget;
    m_lastTarget = target;
    const auto free = std::ranges::find(m_slots, 0, &Slot::duration);
    if (free == m_slots.end())
        m_base += delta;
    else
        *free = {delta, 0, kDuration};
}

int NameScrollTween::Step() {
    int shown = m_base;
    for (Slot& slot : m_slots) {
        if (slot.duration == 0 || slot.frame > slot.duration)
            continue;
        const double progress = static_cast<double>(slot.frame) / slot.duration;
        // An S-curve from about 0.05 to 0.95: a delta of 100 shows 4 first and 95 last, then the
        // full 100 once it is in m_base.
        const double weight = 1.0 / (1.0 + std::exp(3.0 - 6.0 * progress));
        shown += static_cast<int>(slot.delta * weight);
        if (slot.frame == slot.duration) {
            m_base += slot.delta;
            slot = {};
            continue;
        }
        ++slot.frame;
    }
    return shown;
}

}  // namespace scene

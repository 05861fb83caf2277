/*
 * Counts a shown number up or down to its target: `RollTo` fixes a step size and a frame interval
 * once, and `Step` applies them frame by frame.
 */
#include "scene/result/total/rolling_number.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kRollFrames = 60;

}  // namespace

namespace scene {

void RollingNumber::Set(std::int32_t value) {
    m_current = m_target = value;
    m_step = 1;
    m_counter = 0;
}

void RollingNumber::RollTo(std::int32_t target) {
    m_target = target;
    m_counter = 0;
    const std::int32_t distance = std::abs(m_current - m_target);
    if (distance == 0) {
        m_step = 1;
        return;
    }
    // In single precision, as the count always was: a distance of 1 gives 59 frames a step, not 60.
    const float perFrame = static_cast<float>(distance) * (1.0f / static_cast<float>(kRollFrames));
    // A distance of 125 moves by 2 every frame; a distance of 7 moves by 1 every 8 frames.
    if (perFrame >= 1.0f) {
        m_interval = 1;
        m_step = distance / kRollFrames;
    } else {
        m_interval = static_cast<std::int32_t>(1.0f / perFrame);
        m_step = 1;
    }
}

bool RollingNumber::Step() {
    if (m_current == m_target)
        return true;
    if (++m_counter < m_interval)
        return false;
    // The last step is cut to the target: 125 in steps of 2 reaches 124 after 62 steps, and the
    // next stops at 125.
    m_counter = 0;
    if (m_current < m_target)
        m_current = m_current + m_step > m_target ? m_target : m_current + m_step;
    else
        m_current = m_current - m_step < m_target ? m_target : m_current - m_step;
    return m_current == m_target;
}

}  // namespace scene

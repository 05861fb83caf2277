#pragma once

#include <cstdint>

namespace scene {

/// A shown number that steps towards its target, a step every `interval` frames.
class RollingNumber {
public:
    /// Shows `value` at rest.
    void Set(std::int32_t value);
    /// Rolls from the shown value to `target` in about a second: 60 frames, or up to 119 for a large distance.
    void RollTo(std::int32_t target);
    /// One frame; true once the target is shown.
    bool Step();

    std::int32_t GetValue() const { return m_current; }
    std::int32_t GetTarget() const { return m_target; }
    bool HasArrived() const { return m_current == m_target; }
    std::int32_t GetStepSize() const { return m_step; }
    std::int32_t GetInterval() const { return m_interval; }

private:
    std::int32_t m_current = 0;
    std::int32_t m_target = 0;
    std::int32_t m_step = 1;
    std::int32_t m_interval = 1;
    std::int32_t m_counter = 0;
};

}  // namespace scene

#pragma once

#include <array>

namespace scene {

/// Eases the frame of the name ring's scroll indicator to each new target over 25 frames. Movements that overlap
/// add up; when all slots are busy a new movement goes straight into the base, so the indicator never rests off its
/// target.
class NameScrollTween {
public:
    static constexpr int kSlots = 20;
    static constexpr int kDuration = 25;

    void Reset(int frame);
    void Start(int target);
    /// One frame on: the frame to show.
    int Step();
    int GetTarget() const { return m_lastTarget; }

private:
    struct Slot {
        int delta = 0;
        int frame = 0;
        int duration = 0;  ///< 0 for a free slot.
    };

    std::array<Slot, kSlots> m_slots{};
    int m_base = 0;
    int m_lastTarget = 0;
};

}  // namespace scene

#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "io/input.h"

namespace IOUtility {

/// A counter forgets what it kept of a tick after this many frames without movement.
inline constexpr int kIdleFramesToForget = 120;
/// After this many still frames a counter comes to rest, and half a tick left over counts as a whole one.
inline constexpr int kFramesToRest = 6;

/// Turns a knob's positions into movement that a menu can trust: jumps are dropped, slow turning is collected,
/// and a new direction counts only once it has lasted about 40 ms, with what it turned meanwhile.
class KnobDeltaFilter {
public:
    /// Once per frame, with the 10-bit position and whether the board has reported anything since the frame before.
    /// Nothing for a reading that waits for the next frame, which then sees both frames' movement.
    std::optional<int> Step(std::uint32_t position, bool reported = true);

private:
    struct Movement {
        int direction = 0;
        int amount = 0;
    };

    Movement CollectSlowMovement(int delta, double elapsed);
    void Debounce(int direction, double elapsed);

    std::uint32_t m_position = 0;
    int m_stableDirection = 0;
    int m_candidateDirection = 0;
    double m_candidateTime = 0;
    double m_slowMovement = 0;
    int m_triedAmount = 0;
    /// The way of the last reading's turn; 0 when it showed slow turning or none.
    int m_turnDirection = 0;
    std::optional<std::int64_t> m_lastTimeMs;
};

/// Cuts movement into ticks. What is left over is kept until the knob has rested for a while; at least half a tick
/// makes one as the knob comes to rest.
class KnobTickCounter {
public:
    void Step(int movement, int unitsPerTick);
    /// A frame whose reading waits for the next one: no ticks, and no frame of rest either.
    void Skip() { m_ticks = 0; }
    int GetTicks() const { return m_ticks; }

private:
    int m_remainder = 0;
    int m_idleFrames = 0;
    int m_ticks = 0;
};

/// One knob's ticks at the finest resolution, read apart from the tracker by whoever holds the reader: a new one knows
/// nothing of the knob until its first reading.
class KnobTickReader {
public:
    /// Once per frame, with the knob's 10-bit position and whether the board has reported since the frame before.
    int Read(std::uint32_t position, bool reported = true);

private:
    KnobDeltaFilter m_filter;
    KnobTickCounter m_counter;
};

/// Both knobs' ticks of this frame at every resolution.
class KnobTracker {
public:
    void Update();
    /// 0 for anything but the left and the right knob.
    int GetTicks(Knob knob, KnobResolution resolution) const;

private:
    struct TrackedKnob {
        KnobDeltaFilter filter;
        std::array<KnobTickCounter, kKnobResolutionCount> counters;
    };

    std::array<TrackedKnob, qzio::kKnobCount> m_knobs;
};

KnobTracker& GetKnobTracker();

/// The shorter way from one 10-bit position to another: -511 to 512.
int KnobDistance(int from, int to);

}  // namespace IOUtility

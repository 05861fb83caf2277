/*
 * Turns a block's position into the knob level and the tempo in force there. An Occurrence and a
 * TempoTracker remember the segment or tempo point they have reached and never step back, so
 * blocks must come in rising order.
 */
#include "sound/rfx/appliers/render_pass.h"

#include <algorithm>
#include <cmath>

namespace QZSoundLibRfx {

float TabLevelAt(const EffectSegment& segment, std::int64_t position) {
    const auto first = static_cast<float>(segment.startValue);
    const auto last = static_cast<float>(segment.endValue);
    const auto done = static_cast<float>(std::max<std::int64_t>(position - segment.start, 0));
    const auto length = static_cast<float>(segment.end - segment.start);
    // A segment of no length takes its end value; one from 0 to 127 gives 0.5 halfway.
    return Clamp((length == 0 ? last : first + (last - first) * done / length) * kLevelPerKnobValue, 0, 1);
}

void Occurrence::MoveTo(std::int64_t position) {
    if (m_curve.empty())
        return;
    const KnobCurveSegment& segment = AdvanceTo(m_curve, m_index, position);
    const auto done = static_cast<float>(std::max<std::int64_t>(position - segment.start, 0));
    m_level = segment.drivesParams ? std::optional(done / segment.length * segment.levelDelta + segment.startLevel)
                                   : std::nullopt;
}

float Occurrence::ExponentialAt(float level) const {
    // The floor of 1 keeps the division off zero; from 20 to 2000, a level of 0.5 gives 200.
    const float lowest = AtLeast(m_assign.min, 1);
    return lowest * std::pow(m_assign.max / lowest, level);
}

bool TempoTracker::MoveTo(std::int64_t position) {
    const bool passed = m_nextChange && position > *m_nextChange;
    if (passed)
        Read(position);
    return passed;
}

void TempoTracker::Read(std::int64_t position) {
    m_bpm = m_map.GetBpm(position);
    // Taking the first later point relies on the list being in order of position.
    const auto next = std::ranges::find_if(m_map.tempoList, [&](TempoPoint p) { return p.position > position; });
    m_nextChange = next == m_map.tempoList.end() ? std::nullopt : std::optional<std::int64_t>(next->position);
}

}  // namespace QZSoundLibRfx

/*
 * Keeps two ramps started by chart events and writes their values at the draw clock's present time
 * into a shared record. Process only changes the ramps; the record follows at the next Update.
 */
#include "game/world/options/lane_morphing_updater.h"

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/draw_timer.h"

namespace Game {

void LaneMorphingUpdater::Update() {
    *m_record = {.split = Evaluate(m_split), .depth = Evaluate(m_depth)};
}

void LaneMorphingUpdater::Process(const std::vector<FumenEvent>& events) {
    for (const FumenEvent& event : events) {
        if (const auto* split = event.As<Event::LaneSplit>()) {
            // Evaluated before Start runs, so the ramp is handed the value it had reached under
            // its earlier event.
            m_split.Start(*split, Evaluate(m_split));
        } else if (const auto* depth = event.As<Event::LaneDepth>()) {
            m_depth.Start(*depth, Evaluate(m_depth));
        } else if (event.As<Event::ChartReset>()) {
            m_split.Clear();
            m_depth.Clear();
        }
    }
}

float LaneMorphingUpdater::Evaluate(const Field::ChartRamp& ramp) const {
    return ramp.Evaluate(m_clock->GetTime());
}

}  // namespace Game

/*
 * Posts a draw event for a measure line whenever Draw finds it no further than the far end of the
 * view.
 */
#include "game/core/notes/measure_line.h"

#include <utility>

#include "game/core/events/draw_event.h"
#include "game/core/events/pools.h"

namespace Game {

MeasureLine::MeasureLine(ObjectId id, float time, float position, bool hidden, DrawEventSink drawEvents)
    : m_id(id), m_time(time), m_position(position), m_hidden(hidden), m_drawEvents(std::move(drawEvents)) {}

void MeasureLine::Draw(const DrawRange& range) {
    // A hidden line is posted too, with its flag set.
    if (const float z = range.GetRatio(m_position); z <= 1.0f && m_drawEvents)
        m_drawEvents->PushEvent({m_id, Event::DrawMeasureLine{z, m_hidden}});
}

}  // namespace Game

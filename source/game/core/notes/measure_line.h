/*
 * Keeps the time and scroll position of a measure line, which decide how long and from where it is
 * drawn.
 */
#pragma once

#include "game/core/notes/game_object.h"

namespace Game {

/// A line across the lane.
class MeasureLine final : public IDrawableObject {
public:
    /// The sink may be empty.
    MeasureLine(ObjectId id, float time, float position, bool hidden, DrawEventSink drawEvents);

    float GetEndTime() const override { return m_time + kDrawLingerSeconds; }
    float GetPlainPosition() const override { return m_position; }
    // A line has no length, so its far end is its position.
    float GetModifiedPosition() const override { return 0.0f; }
    void Draw(const DrawRange& range) override;

private:
    ObjectId m_id;
    float m_time;
    float m_position;
    bool m_hidden;
    DrawEventSink m_drawEvents;
};

}  // namespace Game

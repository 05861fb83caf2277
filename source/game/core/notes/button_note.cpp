/*
 * Carries a chip from the screen to its result by posting events to the sinks it was given. The
 * single judge point made in the constructor supplies both the lane and the judging times. Draw
 * posts only while the chip is shown, and OnJudged ends that whatever the result was.
 */
#include "game/core/notes/button_note.h"

#include <utility>

#include "game/core/events/draw_event.h"
#include "game/core/events/pools.h"
#include "game/core/events/sound_event.h"

namespace Game {

ButtonNote::ButtonNote(const ButtonNoteInfo& chip, float position, const JudgeWindowTable& windows, bool onFx,
                       DrawEventSink drawEvents, SoundEventSink soundEvents)
    : m_id(chip.id),
      m_sample(chip.effect),
      m_onFx(onFx),
      m_placement(position, position, chip.scripts),
      m_points{{chip.judgeTime, windows, JudgeLane::Button(chip.lane), JudgePointKind::Chip}},
      m_drawEvents(std::move(drawEvents)),
      m_soundEvents(std::move(soundEvents)) {}

TimeRange ButtonNote::GetJudgeTimeRange() const {
    return {m_points.front().GetEarliestTime(), m_points.front().GetLatestTime()};
}

void ButtonNote::Draw(const DrawRange& range) {
    if (!m_shown || !m_drawEvents)
        return;
    const NotePlacement::Spot spot = m_placement.LocateStart(range);
    const float z = range.GetRatio(spot.position);
    // A ratio above 1 is still beyond the far end of the view. There is no lower limit, unlike for
    // long notes.
    if (z <= 1.0f)
        m_drawEvents->PushEvent(
            {m_id, Event::DrawChip{GetLane().number, z, m_sample != 0, m_onFx, spot.offsetX, spot.offsetY}});
}

void ButtonNote::OnJudged(const JudgeResult& result) {
    if (m_drawEvents)
        m_drawEvents->PushEvent({m_id, Event::ChipJudged{GetLane().number, result}});
    // Sample 0 means no sound, and a miss stays silent.
    if (m_soundEvents && m_sample != 0 && IsHit(result.type))
        m_soundEvents->PushEvent({m_id, Event::ChipSound{m_sample}});
    m_shown = false;
}

}  // namespace Game

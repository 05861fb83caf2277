/*
 * Builds the judge points of a held note and turns its hold state into draw and sound events. The
 * constructor makes one point for the start and one for each tick, with windows fitted to each
 * other. OnJudged records whether anything was hit, and from then on Finish sets the state every
 * frame from the button. Draw only reads that state.
 */
#include "game/core/notes/long_button_note.h"

#include <algorithm>
#include <utility>

#include "game/core/events/draw_event.h"
#include "game/core/events/pools.h"
#include "game/core/events/sound_event.h"
#include "game/core/time/scroll.h"

namespace Game {
namespace {

std::vector<JudgePoint> MakeJudgePoints(const LongButtonNoteInfo& note, const JudgeWindowTable& startWindows,
                                        const JudgeWindowTable& tickWindows) {
    const JudgeLane lane = JudgeLane::Button(note.lane);
    std::vector<JudgePoint> points;
    points.reserve(note.tickTimes.size() + 1);
    points.push_back({note.startTime, startWindows, lane, JudgePointKind::Long});
    const float startCloses = points.front().GetLatestTime();

    for (const float time : note.tickTimes) {
        JudgePoint tick{time, tickWindows, lane, JudgePointKind::Long};
        // Zero or less when the points are in order: a previous point at 10.0 and a tick at 10.5
        // give -0.5.
        const float toPrevious = points.back().time - time;
        // With a start that closes at 10.2, a tick at 10.1 that would close sooner gets a Miss
        // bound of 0.1, and so closes at 10.2 as well.
        if (tick.GetLatestTime() < startCloses) {
            // No tick is missed while the start can still be taken.
            tick.windows.SetBound(JudgeType::Miss, startCloses - time);
        } else if (toPrevious < 0.0f && -toPrevious > tickWindows.GetBound(JudgeType::CriticalHold) &&
                   startCloses < time + startWindows.GetFirstBound()) {
            // The bound is an offset from the tick, so -0.5 reaches back exactly to the previous
            // point, and the Miss bound of 0 closes the tick at its own time. Ticks closer
            // together than the CriticalHold bound keep their plain windows.
            tick.windows.SetBound(JudgeType::CriticalHold, toPrevious);
            tick.windows.SetBound(JudgeType::Miss, 0.0f);
            tick.kind = JudgePointKind::LongRatio;
        }
        points.push_back(tick);
    }
    return points;
}

}  // namespace

LongButtonNote::LongButtonNote(const LongButtonNoteInfo& note, const DrawTimingCalculator& scroll,
                               const JudgeWindowTable& startWindows, const JudgeWindowTable& tickWindows,
                               DrawEventSink drawEvents, SoundEventSink soundEvents)
    : m_id(note.id),
      m_lane(note.lane),
      m_effect(note.effect),
      m_times{note.startTime, note.endTime},
      m_placement(scroll.ScrollPosition(note.startTime), scroll.ScrollPosition(note.endTime), note.scripts),
      m_points(MakeJudgePoints(note, startWindows, tickWindows)),
      m_drawEvents(std::move(drawEvents)),
      m_soundEvents(std::move(soundEvents)) {}

void LongButtonNote::Draw(const DrawRange& range) {
    const NotePlacement::Spot head = m_placement.LocateStart(range);
    const float headZ = range.GetRatio(head.position);
    if (headZ > 1.0f || !m_drawEvents)
        return;
    // Only the tail's position is used; the offsets of the head move the whole note.
    const float tailZ = range.GetRatio(m_placement.LocateEnd(range).position);
    m_drawEvents->PushEvent({m_id, Event::DrawLongNote{.lane = m_lane,
                                                       .headZ = std::clamp(headZ, kNearEdgeRatio, 1.0f),
                                                       .tailZ = std::clamp(tailZ, kNearEdgeRatio, 1.0f),
                                                       .started = HasStarted(m_state),
                                                       .held = m_state == HoldState::Holding,
                                                       .offsetX = head.offsetX,
                                                       .offsetY = head.offsetY}});
}

void LongButtonNote::Finish(float time, bool played) {
    // Until a first hit the button alone changes nothing, so a note that was missed at its start
    // does not look held.
    if (!m_wasHit)
        return;
    m_state = played ? HoldState::Holding : HoldState::Released;
    if (!played)
        return;
    if (m_drawEvents)
        m_drawEvents->PushEvent({m_id, Event::LongNoteHeld{m_lane, time}});
    if (m_soundEvents && m_effect != 0)
        m_soundEvents->PushEvent({m_id, Event::HoldSound{m_lane, m_effect}});
}

void LongButtonNote::OnJudged(const JudgeResult& result) {
    // A later miss does not clear the flag, so pressing again resumes the hold; ResetHold clears
    // it.
    m_wasHit |= IsHit(result.type);
    m_state = IsHit(result.type) ? HoldState::Holding : HoldState::Released;
}

}  // namespace Game

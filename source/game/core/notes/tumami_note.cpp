/*
 * Prepares a laser for drawing and judging, then reports its state as events. The constructor
 * derives two separate lists from the same points: segments in scroll positions for Draw, and
 * judge points in time order, with the details of each slam kept by point index. OnJudged uses
 * that index to find the slam again, while Finish sets the hold state and posts the laser's sound.
 * Draw places the start by the scripts and DrawBody walks the segments from there.
 */
#include "game/core/notes/tumami_note.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "game/core/events/chart_events.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/pools.h"
#include "game/core/events/sound_event.h"
#include "game/core/time/scroll.h"

namespace Game {
namespace {

/// A slam is drawn as a bar that lasts this long, but is never thinner than so many scroll positions.
constexpr float kSlamSeconds = 0.05f;
constexpr float kShortestSlam = 20.0f;
/// A laser that ends in a slam runs on for this long.
constexpr float kTailSeconds = 0.1f;

std::vector<KnobDrawSegment> MakeDrawSegments(const TumamiInfo& laser, const DrawTimingCalculator& scroll) {
    std::vector<KnobDrawSegment> segments;
    for (const TumamiPoint& point : laser.points) {
        const float position = scroll.ScrollPosition(point.time);
        const float slamLength = scroll.ScrollPosition(point.time + kSlamSeconds) - position;
        // Where 0.05 seconds of scroll cover only 12 positions, the bar still gets 20.
        segments.push_back({point.position, position, std::max(slamLength, kShortestSlam)});
    }
    // Without this extra piece, which keeps the last x, nothing would follow the final slam.
    if (segments.size() >= 2 && segments.back().position == segments[segments.size() - 2].position)
        segments.push_back({segments.back().x, scroll.ScrollPosition(laser.points.back().time + kTailSeconds)});
    return segments;
}

bool IsDrawnAsSlam(const KnobDrawSegment& from, const KnobDrawSegment& to) {
    // Works on scroll positions, whereas the judge points tell a slam by IsSameTime on the times.
    return from.position == to.position && from.x != to.x;
}

/// Where the laser comes out of the bar of a slam.
struct SlamExit {
    KnobDrawSegment corner;  ///< that the next piece starts from
    std::size_t next;        ///< the segment that it leads to
};

/// The bar of the slam that ends in segment `slam` takes the place of the stretches under it, but not of another slam.
SlamExit FindSlamExit(std::span<const KnobDrawSegment> segments, std::size_t slam) {
    // Example: a slam ends at x 1.0 and position 100 with length 20, so top is 120. If the next
    // segment is at x 0.0 and position 140, the laser leaves the bar halfway there, at x 0.5 and
    // position 120.
    const float top = segments[slam].position + segments[slam].slamLength;
    std::size_t next = slam + 1;
    for (; next < segments.size() && !IsDrawnAsSlam(segments[next - 1], segments[next]); ++next) {
        const KnobDrawSegment& from = segments[next - 1];
        const KnobDrawSegment& to = segments[next];
        // Here from is never above top, since an earlier round would have returned, so the divisor
        // is positive.
        if (to.position > top)
            return {{from.x + (top - from.position) / (to.position - from.position) * (to.x - from.x), top}, next};
    }
    // No stretch rises above the bar before the next slam or the end of the laser, so the walk
    // goes on from the last segment passed.
    return {segments[next - 1], next};
}

float GetTickPosition(const TumamiPoint& from, const TumamiPoint& to, float time) {
    // Avoids dividing by zero. Otherwise a tick at 10.25 between 0.2 at 10.0 and 0.6 at 11.0 lies
    // at 0.3.
    if (IsSameTime(from.time, to.time))
        return from.position;
    return from.position + (time - from.time) / (to.time - from.time) * (to.position - from.position);
}

}  // namespace

std::vector<std::pair<float, float>> GetLaserPath(const TumamiInfo& laser) {
    std::vector<std::pair<float, float>> path;
    path.reserve(laser.points.size());
    for (const TumamiPoint& point : laser.points)
        path.emplace_back(point.time, point.position);
    return path;
}

// The laser needs at least one point, because its first and last are read unchecked.
TumamiNote::TumamiNote(const TumamiInfo& laser, const DrawTimingCalculator& scroll, const JudgeWindowTable& tickWindows,
                       const JudgeWindowTable& slamWindows, bool noHead, DrawEventSink drawEvents,
                       FumenEventSink fumenEvents, SoundEventSink soundEvents)
    : m_id(laser.id),
      m_side(laser.side),
      m_widthScale(laser.widthScale),
      m_noHead(noHead),
      m_times{laser.points.front().time, laser.points.back().time},
      m_segments(MakeDrawSegments(laser, scroll)),
      m_placement(m_segments.front().position, m_segments.back().position, laser.scripts),
      m_path(Interpolations::MakeLinearInterpolation(GetLaserPath(laser))),
      m_effectChanges(laser.effectChanges),
      m_drawEvents(std::move(drawEvents)),
      m_fumenEvents(std::move(fumenEvents)),
      m_soundEvents(std::move(soundEvents)) {
    // Has to come after the initialisers, as it reads m_times and m_segments.
    BuildJudgePoints(laser, scroll, tickWindows, slamWindows);
}

void TumamiNote::BuildJudgePoints(const TumamiInfo& laser, const DrawTimingCalculator& scroll,
                                  const JudgeWindowTable& tickWindows, const JudgeWindowTable& slamWindows) {
    // Of several points at one time the first counts.
    std::map<float, std::pair<JudgePoint, SlamInfo>> byTime;
    // Works on pairs of neighbours, so tick times stored on the last point are not read.
    for (std::size_t i = 0; i + 1 < laser.points.size(); ++i) {
        const TumamiPoint& from = laser.points[i];
        const TumamiPoint& to = laser.points[i + 1];
        // Two points at one time and one position are no slam, and go on to the ticks below.
        if (IsSameTime(from.time, to.time) && from.position != to.position) {
            // A slam is one judge point however many ticks it has; the first of them sets its
            // time.
            const float time = from.tickTimes.empty() ? from.time : from.tickTimes.front();
            const auto kind = to.position > from.position ? JudgePointKind::SlamRight : JudgePointKind::SlamLeft;
            // Either end may carry the spin; the first end wins unless its shape is 0 and the
            // other's is not.
            const TumamiPoint& spin = from.shape == 0 && to.shape != 0 ? to : from;
            byTime.try_emplace(
                time, JudgePoint{time, slamWindows, GetLane(), kind, from.position},
                SlamInfo{scroll.GetTempo(from.time), spin.shape, spin.parameter, from.position, to.position});
            continue;
        }
        for (const float time : from.tickTimes) {
            const JudgePoint tick{time, tickWindows, GetLane(), JudgePointKind::KnobTick,
                                  GetTickPosition(from, to, time)};
            byTime.try_emplace(time, tick, SlamInfo{});
        }
    }

    m_points.reserve(byTime.size());
    for (const auto& [time, entry] : byTime) {
        // The index is taken before the push, so it is the one this point is about to get, and the
        // one a result brings back.
        if (IsSlam(entry.first.kind))
            m_slams.emplace(static_cast<std::int32_t>(m_points.size()), entry.second);
        m_points.push_back(entry.first);
    }
    // Keeps the list from being empty, so a laser without ticks or slams is still judged once, at
    // its start.
    if (m_points.empty())
        m_points.push_back({m_times.start, tickWindows, GetLane(), JudgePointKind::KnobTick, m_segments.front().x});
    else if (m_points.front().kind == JudgePointKind::KnobTick)
        m_points.front().windows.ForbidEarly();
}

void TumamiNote::Finish(float time, bool played) {
    m_state = played ? HoldState::Holding : HoldState::Released;
    if (!played || !m_soundEvents)
        return;
    // Searching backwards finds the latest change before now, provided they are in time order.
    // With changes at 1.0 and 2.0, time 2.0 still takes the first, since the comparison is strict.
    const auto change = std::find_if(m_effectChanges.rbegin(), m_effectChanges.rend(),
                                     [&](const TumamiEffectChange& candidate) { return candidate.time < time; });
    if (change == m_effectChanges.rend())
        return;
    const float position = m_path ? m_path->Evaluate(time) : m_segments.front().x;
    m_soundEvents->PushEvent({m_id, Event::LaserSound{m_side, position, change->value}});
}

void TumamiNote::OnJudged(const JudgeResult& result) {
    // Ticks have no entry here and post nothing.
    const auto found = m_slams.find(result.pointIndex);
    if (found == m_slams.end())
        return;
    const SlamInfo& slam = found->second;
    const bool hit = IsHit(result.type);

    if (m_soundEvents && hit)
        m_soundEvents->PushEvent({m_id, Event::SlamSound{.offset = result.offset}});
    if (!m_fumenEvents)
        return;
    // Goes out for a miss as well, with hit clear, unlike the sound above.
    m_fumenEvents->PushEvent(Event::SlamJudged{.side = m_side,
                                               .time = m_points[result.pointIndex].time,
                                               .tempo = slam.tempo,
                                               .direction = DirectionOf(slam.to - slam.from),
                                               .spinType = slam.spinType,
                                               .spinLength = slam.spinLength,
                                               .hit = hit});
    if (m_drawEvents && hit)
        m_drawEvents->PushEvent({m_id, Event::SlamHit{m_side, slam.from, slam.to, m_widthScale}});
}

void TumamiNote::Draw(const DrawRange& range) {
    if (!m_drawEvents || m_state == HoldState::Waiting)
        return;
    const NotePlacement::Spot start = m_placement.LocateStart(range);
    // Once the start is beyond the view the body is not looked at.
    const float z = range.GetRatio(start.position);
    if (z > 1.0f)
        return;
    if (!m_noHead)
        m_drawEvents->PushEvent(
            {m_id, Event::DrawLaserHead{m_side, Widen(m_segments.front().x), z, start.offsetX, start.offsetY}});
    DrawBody(range, start);
}

void TumamiNote::DrawBody(const DrawRange& range, const NotePlacement::Spot& start) const {
    // Scripts move the laser as a whole.
    const float shift = start.position - m_segments.front().position;
    const auto toZ = [&](float position) { return range.GetRatio(position + shift); };

    KnobDrawSegment from = m_segments.front();
    // There is no step in the loop header: each exit gives the next index, which is always higher
    // than the current one.
    for (std::size_t next = 1; next < m_segments.size() && toZ(from.position) <= 1.0f;) {
        const KnobDrawSegment& to = m_segments[next];
        const bool slam = IsDrawnAsSlam(from, to);
        // A plain stretch simply ends at its segment, which makes x2 equal to x1 below.
        const SlamExit exit = slam ? FindSlamExit(m_segments, next) : SlamExit{to, next + 1};
        const float z0 = toZ(from.position);
        const float z1 = toZ(slam ? to.position + to.slamLength : to.position);
        // A piece is left out only when both ends are nearer than the near edge; one that crosses
        // it is posted with its ends unclamped.
        if (z0 >= kNearEdgeRatio || z1 >= kNearEdgeRatio) {
            m_drawEvents->PushEvent({m_id, Event::DrawLaserSegment{.side = m_side,
                                                                   .x0 = Widen(from.x),
                                                                   .z0 = z0,
                                                                   .x1 = Widen(to.x),
                                                                   .z1 = z1,
                                                                   .slam = slam,
                                                                   .x2 = Widen(exit.corner.x),
                                                                   .started = HasStarted(m_state),
                                                                   .held = m_state == HoldState::Holding,
                                                                   .offsetX = start.offsetX,
                                                                   .offsetY = start.offsetY}});
        }
        from = exit.corner;
        next = exit.next;
    }
}

float TumamiNote::Widen(float x) const {
    constexpr float kCentre = 0.5f;
    // Scales about the centre: with a scale of 2, 0 becomes -0.5, 1 becomes 1.5 and 0.5 stays.
    return (x - kCentre) * m_widthScale + kCentre;
}

}  // namespace Game

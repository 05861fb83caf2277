/*
 * Moves one side's cursor along its lasers and decides, in steps of about 2 ms, whether it is on
 * them. Process queues the announced lasers and their shapes; Update samples the knob and runs the
 * steps, in which the state runner switches between waiting for a laser and following it. A
 * following step reads what the laser demands, then auto play or Steer sets the position, with two
 * graces that forgive a late or missing turn. Draw posts the cursor for the laser in hand.
 */
#include "game/core/input/knob_cursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/draw_event.h"
#include "game/core/input/game_input.h"
#include "game/core/time/draw_timer.h"
#include "game/core/time/judge_timer.h"
#include "game/core/time/seconds.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr std::int64_t kStepMs = 2;
/// Lasers announced on one side and not yet begun.
constexpr std::size_t kRoomForPendingLasers = 16;

/// How far the cursor may be from a laser of normal width, in lane widths.
constexpr float kTolerance = 0.125f;

// In seconds: after a laser begins or the cursor was put on it, after a correct turn, and after a slam.
constexpr float kSnapGrace = 0.04f;
constexpr float kTurnGrace = 0.08f;
constexpr float kSlamGrace = 0.08f;

/// The plan of a cursor on no laser. Made as the program starts, so that the first frame that asks for it does not
/// register its end then.
const LaserPlan kNoPlan;

std::int64_t ToWholeMs(float seconds) {
    return static_cast<std::int64_t>(seconds * 1000.0f);
}

float FromMs(std::int64_t ms) {
    return static_cast<float>(ms) * kSecondsPerMs;
}

}  // namespace

const IGameInputTumamiCursor* GameInputTumamiPair::Find(std::int32_t side) const {
    if (side == kSideLeft)
        return left.get();
    return side == kSideRight ? right.get() : nullptr;
}

GameInputTumamiCursor::GameInputTumamiCursor(std::int32_t side, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                             std::shared_ptr<const GameFlags> flags,
                                             std::shared_ptr<const IJudgeTimer> judgeTimer,
                                             std::shared_ptr<const IDrawTimer> drawTimer, DrawEventSink drawEvents,
                                             PanelSource panel)
    : m_side(side),
      m_knob(side, std::move(panel)),
      m_hiSpeed(std::move(hiSpeed)),
      m_flags(std::move(flags)),
      m_judgeTimer(std::move(judgeTimer)),
      m_drawTimer(std::move(drawTimer)),
      m_drawEvents(std::move(drawEvents)) {
    // NoteOnLaser takes this capacity as its limit, so the reserve also sets how densely a long
    // frame is sampled.
    m_onLaserTimes.reserve(kRoomForKnobSamples);
    m_pendingLasers.reserve(kRoomForPendingLasers);
    m_pendingShapes.reserve(kRoomForPendingLasers);
    m_runner.Start(this, &GameInputTumamiCursor::StateWaitLaser);
}

void GameInputTumamiCursor::Reset() {
    LeaveLaser();
    m_pendingLasers.clear();
    m_pendingShapes.clear();
    m_acceptedDirection = m_knobDirection = KnobDirection::Still;
    m_turnGraceEnd.reset();
    m_slamGraceEnd.reset();
    // Slams up to now count as judged, so that Draw does not hold the cursor back before one of
    // them.
    m_judgedSlamTime = m_judgeTimer->GetTime();
}

void GameInputTumamiCursor::Process(const std::vector<FumenEvent>& events) {
    for (const FumenEvent& event : events) {
        if (const auto* path = event.As<Event::LaserPath>(); path && path->side == m_side) {
            // The cursor takes its own share, so the shape outlives the event. A path without a
            // shape is recorded too, as null: TakePlan needs the entry to go on.
            std::shared_ptr<const LaserShape> shape = path->shape ? path->shape->shared_from_this() : nullptr;
            if (m_hasLaser && m_laser.laserId == path->laserId)
                m_shape = shape;
            // Kept by laser id, since a path may come before its laser is taken up. A second path
            // for the same id replaces the first.
            const auto pending = std::ranges::find(m_pendingShapes, path->laserId, &PendingShape::first);
            if (pending != m_pendingShapes.end())
                pending->second = std::move(shape);
            else
                m_pendingShapes.emplace_back(path->laserId, std::move(shape));
        } else if (const auto* laser = event.As<Event::LaserAhead>(); laser && laser->side == m_side) {
            m_pendingLasers.push_back(*laser);
        } else if (const auto* slam = event.As<Event::SlamJudged>(); slam && slam->side == m_side) {
            m_judgedSlamTime = slam->time;
        } else if (event.Kind() == FumenEventKind::MirrorChanged) {
            // Drops what came earlier in this batch as well; what follows the event is kept.
            Reset();
        }
    }
}

void GameInputTumamiCursor::Update() {
    m_onLaserTimes.clear();
    m_sampleSteps = 1;
    m_stepsSinceSample = 0;
    // Compared with the last step, not with the clock: a grace that ended since then still has to
    // get its own step below.
    for (std::optional<float>* graceEnd : {&m_turnGraceEnd, &m_slamGraceEnd}) {
        if (*graceEnd && **graceEnd < m_lastStepTime)
            graceEnd->reset();
    }
    m_knob.Sample();

    // With the last step at 1000 ms and the clock at 1007, the steps are 1002, 1004 and 1006. If
    // less than a step has passed, or the clock went back, a single step runs at the clock's time
    // rounded to an even millisecond, so each frame has at least one.
    const std::int64_t nowMs = ToWholeMs(m_judgeTimer->GetTime());
    const std::int64_t firstMs = ToWholeMs(m_lastStepTime) + kStepMs;
    if (firstMs >= nowMs)
        StepThroughChecks(FromMs(nowMs / kStepMs * kStepMs));
    for (std::int64_t ms = firstMs; ms < nowMs; ms += kStepMs)
        StepThroughChecks(FromMs(ms));
}

// A grace that ends between two steps gets a step of its own, at its very end.
void GameInputTumamiCursor::StepThroughChecks(float time) {
    // The ends are copied because a step may renew a grace. After its step a grace is cleared only
    // if it still ends at the copied time. An empty one sorts first and is skipped.
    std::array checks = {std::pair(m_turnGraceEnd, &m_turnGraceEnd), std::pair(m_slamGraceEnd, &m_slamGraceEnd)};
    if (checks[1].first < checks[0].first)
        std::swap(checks[0], checks[1]);

    for (const auto& [due, graceEnd] : checks) {
        if (!due || *due < m_lastStepTime || *due >= time || platform::NearlyEqual(*due, time))
            continue;
        Step(*due);
        if (*graceEnd && platform::NearlyEqual(**graceEnd, *due))
            graceEnd->reset();
    }
    Step(time);
}

void GameInputTumamiCursor::Step(float time) {
    m_stepTime = time;
    m_runner.Update();
    if (m_onLaser)
        NoteOnLaser(time);
    // Set last, because the state reads the span from m_lastStepTime to m_stepTime to find slams
    // and the laser's start.
    m_lastStepTime = time;
}

void GameInputTumamiCursor::NoteOnLaser(float time) {
    if (++m_stepsSinceSample < m_sampleSteps)
        return;
    m_stepsSinceSample = 0;
    if (m_onLaserTimes.size() == m_onLaserTimes.capacity()) {
        // Every other one from the first: with this one, they stay evenly spaced.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_onLaserTimes.size(); i += 2)
            m_onLaserTimes[kept++] = m_onLaserTimes[i];
        m_onLaserTimes.resize(kept);
        // The spacing doubles each time the list fills within a frame: every step, then every
        // second, then every fourth.
        m_sampleSteps *= 2;
    }
    m_onLaserTimes.push_back(time);
}

void GameInputTumamiCursor::StateWaitLaser() {
    if (m_hasLaser || m_pendingLasers.empty())
        return;
    // Lasers that are already over are thrown away. The erase also runs after a laser is taken, so
    // that one leaves the queue too.
    for (; !m_hasLaser && !m_pendingLasers.empty(); m_pendingLasers.erase(m_pendingLasers.begin())) {
        if (m_pendingLasers.front().end > m_stepTime) {
            m_laser = m_pendingLasers.front();
            m_hasLaser = true;
        }
    }
    m_position = m_lastExpectedPosition = m_laser.startPosition;
    m_turnGraceEnd = m_stepTime + kSnapGrace;
    m_runner.ChangeState(&GameInputTumamiCursor::StateFollowLaser, Phase::AwaitPlan);
}

void GameInputTumamiCursor::StateFollowLaser() {
    // There is no laser here if all the pending ones were over when StateWaitLaser went through
    // them.
    if (!m_hasLaser || m_stepTime > m_laser.end) {
        if (m_onLaser)
            Post({m_laser.laserId, Event::LaserEnded{m_side, m_position, m_laser.widthScale}});
        LeaveLaser();
        return;
    }
    // Read before TakePlan, which moves on to Phase::Follow, so it is true for one step of each
    // laser.
    const bool justEntered = m_runner.GetStep<Phase>() == Phase::AwaitPlan;
    if (justEntered && !TakePlan())
        return;

    // ReadDemand overwrites it. TakePlan has set it to Still, so a laser that begins with a turn
    // posts a corner as well.
    const KnobDirection directionBefore = m_lastExpectedDirection;
    const Demand demand = ReadDemand(justEntered);
    if (m_flags->autoPlay) {
        m_position = demand.position;
        m_acceptedDirection = m_knobDirection = demand.direction;
        m_onLaser = demand.inRange;
    } else {
        Steer(demand);
    }
    if (demand.direction != directionBefore && m_onLaser && !demand.early)
        Post({m_laser.laserId, Event::LaserCorner{m_side, demand.position, m_laser.widthScale, demand.direction}});
}

// The reference points into m_shape and must not be kept past a change of it.
const LaserPlan& GameInputTumamiCursor::Plan() const {
    return m_shape ? m_shape->plan : kNoPlan;
}

// Fails until the laser's path has come, and is asked again at each step until then.
bool GameInputTumamiCursor::TakePlan() {
    const auto pending = std::ranges::find(m_pendingShapes, m_laser.laserId, &PendingShape::first);
    if (pending == m_pendingShapes.end())
        return false;
    m_shape = std::move(pending->second);
    m_pendingShapes.erase(pending);
    m_onLaser = false;
    m_lastExpectedDirection = KnobDirection::Still;
    m_lastExpectedPosition = m_laser.startPosition;
    m_runner.ChangeStep(Phase::Follow);
    return true;
}

void GameInputTumamiCursor::LeaveLaser() {
    m_shape = nullptr;
    m_onLaser = m_hasLaser = false;
    m_runner.ChangeState(&GameInputTumamiCursor::StateWaitLaser);
}

// Also puts the cursor on a laser that begins in this step, and grants the graces that the step earns.
GameInputTumamiCursor::Demand GameInputTumamiCursor::ReadDemand(bool justEntered) {
    const float now = m_stepTime;
    // Both ends count, so a slam exactly on a step's time is not missed.
    const auto isInStep = [&](float time) { return m_lastStepTime <= time && time <= now; };
    const LaserPlan& plan = Plan();
    const bool slamInStep = std::ranges::any_of(plan.slamTimes, isInStep);
    const LaserPlan::Turn* turn = plan.FindTurn(now);

    Demand demand{.position = plan.path ? plan.path->Evaluate(now) : m_laser.startPosition,
                  .inRange = m_laser.start <= now && now <= m_laser.end,
                  .early = turn && turn->early};
    if (slamInStep)
        demand.direction = DirectionOf(demand.position - m_lastExpectedPosition);
    else if (turn)
        demand.direction = turn->direction;

    if (demand.inRange && (justEntered || m_lastStepTime < m_laser.start)) {
        m_onLaser = true;
        // Counted from the turn, not from this step: for a turn at 10.000 s met at 10.002, the
        // grace ends at 10.040.
        m_turnGraceEnd = (now + kSnapGrace) - (turn ? now - turn->time : 0.0f);
    }
    // The slam is reached but not reported as judged. For the length of this grace, a knob turned
    // the right way puts the cursor straight on the laser, however far off it is.
    if (slamInStep && !isInStep(m_judgedSlamTime)) {
        m_slamGraceEnd = now + kSlamGrace;
        m_turnGraceEnd.reset();
    }
    m_lastExpectedDirection = demand.direction;
    m_lastExpectedPosition = demand.position;
    return demand;
}

void GameInputTumamiCursor::Steer(const Demand& demand) {
    // While START is held the knobs set the speed.
    const float movement = m_hiSpeed->adjustMode == HiSpeedAdjustMode::None ? m_knob.GetMovement() : 0.0f;
    m_knobDirection = DirectionOf(movement, kEpsilon);

    // In a grace, a still or wrong knob leaves the last accepted direction standing. A slam judged
    // early counts as a grace until its time comes.
    const bool inGrace = m_turnGraceEnd || m_stepTime < m_judgedSlamTime;
    if (!inGrace || m_knobDirection == demand.direction)
        m_acceptedDirection = m_knobDirection;

    const bool turning = m_acceptedDirection != KnobDirection::Still;
    const bool needsNoTurn = demand.direction == KnobDirection::Still || (turning && demand.early);
    if (!demand.inRange || (m_onLaser && needsNoTurn)) {
        m_position = demand.position;
        m_acceptedDirection = m_knobDirection;
        // Renewed in each such step, so the player has 0.04 s from the last straight step to
        // answer a turn.
        m_turnGraceEnd = m_stepTime + kSnapGrace;
    } else if (turning && m_acceptedDirection == demand.direction) {
        MoveAlong(demand, movement);
    } else {
        MoveAgainst(demand, movement);
    }
}

void GameInputTumamiCursor::MoveAlong(const Demand& demand, float movement) {
    const float laser = demand.position;
    if (m_slamGraceEnd || m_onLaser) {
        m_position = laser;
    } else {
        // A cursor that is chasing the laser stops where it catches it.
        const bool rightwards = movement > kEpsilon;
        // From 0.30 with the laser at 0.40, a movement of 0.15 stops at 0.40 instead of 0.45. With
        // the laser at 0.20 the same movement leads away from it, and only the lane's edge stops
        // it.
        const float lowest = !rightwards && m_position > laser ? laser : 0.0f;
        const float highest = rightwards && laser > m_position ? laser : 1.0f;
        const float moved = m_position + movement;
        m_position = moved > highest ? highest : std::max(moved, lowest);
    }
    m_onLaser = IsWithinTolerance(laser);
    // The knob itself must turn the right way. The accepted direction may be held over by the
    // grace, which would then renew itself without end.
    if (m_onLaser && m_knobDirection == demand.direction)
        m_turnGraceEnd = m_stepTime + kTurnGrace;
}

void GameInputTumamiCursor::MoveAgainst(const Demand& demand, float movement) {
    // While a slam grace runs, the turn grace is not asked: a cursor whose accepted direction is
    // Still is then not carried.
    const bool carried = m_slamGraceEnd ? m_acceptedDirection != KnobDirection::Still : m_turnGraceEnd.has_value();
    if (carried || m_stepTime < m_judgedSlamTime)
        m_position = demand.position;
    else
        m_position = std::clamp(m_position + movement, 0.0f, 1.0f);
    m_onLaser = IsWithinTolerance(demand.position);
}

bool GameInputTumamiCursor::IsWithinTolerance(float expected) const {
    // Wider lasers are stricter: a scale of 2 allows less than 0.0625, while a scale below 1 keeps
    // 0.125.
    return std::abs(m_position - expected) < kTolerance / std::max(m_laser.widthScale, 1.0f);
}

void GameInputTumamiCursor::Draw() {
    if (!m_hasLaser)
        return;
    // The draw clock runs ahead of the judgement, so the cursor waits before a slam until that is judged.
    float time = m_drawTimer->GetTime();
    const LaserPlan& plan = Plan();
    for (const float slam : plan.slamTimes) {
        // The step back grows with the time, since near 100 s a bare epsilon would be lost in
        // rounding and leave the time on the slam.
        if (m_judgedSlamTime < slam && slam < time)
            time = slam - kEpsilon * std::max(std::abs(slam), 1.0f);
    }
    const float position = m_onLaser && plan.path ? plan.path->Evaluate(time) : m_position;
    Post({m_laser.laserId, Event::DrawKnobCursor{m_side, position, m_laser.widthScale, m_onLaser}});
}

void GameInputTumamiCursor::Post(const DrawEvent& event) const {
    if (m_drawEvents)
        m_drawEvents->PushEvent(event);
}

}  // namespace Game

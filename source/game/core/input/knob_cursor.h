#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/component.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/pools.h"
#include "game/core/input/knob_cursor_interface.h"
#include "game/core/input/knob_filter.h"
#include "game/core/input/laser_plan.h"
#include "game/core/input/laser_shape.h"
#include "platform/state_machine.h"

namespace Game {

/// Steers one knob's cursor along the lasers of its side, in steps of 2 ms. A turn in the right direction holds the
/// cursor on the laser whatever its speed; the knob's real movement counts only once the cursor has come off.
class GameInputTumamiCursor final : public IGameInputTumamiCursor,
                                    public IGameComponent,
                                    public IEventProcessor<FumenEvent> {
public:
    GameInputTumamiCursor(std::int32_t side, std::shared_ptr<const HiSpeedParams> hiSpeed,
                          std::shared_ptr<const GameFlags> flags, std::shared_ptr<const IJudgeTimer> judgeTimer,
                          std::shared_ptr<const IDrawTimer> drawTimer, DrawEventSink drawEvents,
                          PanelSource panel = GetPanelHistory);
    GameInputTumamiCursor(const GameInputTumamiCursor&) = delete;
    GameInputTumamiCursor& operator=(const GameInputTumamiCursor&) = delete;

    const std::vector<float>& GetOnLaserTimes() const override { return m_onLaserTimes; }
    KnobDirection GetKnobDirection() const override { return m_knobDirection; }
    void Reset() override;

    void Update() override;
    void Draw() override;
    void Process(const std::vector<FumenEvent>& events) override;

private:
    enum class Phase { AwaitPlan, Follow };

    /// What the laser asks for in one step.
    struct Demand {
        float position = 0.0f;
        KnobDirection direction = KnobDirection::Still;
        bool inRange = false;
        bool early = false;
    };

    void StepThroughChecks(float time);
    void Step(float time);
    /// A sample of this frame on the laser, at every step while they fit the room that the list took; in a frame so
    /// long that they would not, every other one of those kept so far, and then at every other step, as often as need
    /// be: the samples stay evenly spaced, and the list does not grow.
    void NoteOnLaser(float time);
    void StateWaitLaser();
    void StateFollowLaser();
    bool TakePlan();
    void LeaveLaser();
    Demand ReadDemand(bool justEntered);
    void Steer(const Demand& demand);
    void MoveAlong(const Demand& demand, float movement);
    void MoveAgainst(const Demand& demand, float movement);
    bool IsWithinTolerance(float expected) const;
    void Post(const DrawEvent& event) const;

    StateFuncRunner<GameInputTumamiCursor> m_runner;
    std::int32_t m_side;
    ConsiderationBoundaryTumami m_knob;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const GameFlags> m_flags;
    std::shared_ptr<const IJudgeTimer> m_judgeTimer;
    std::shared_ptr<const IDrawTimer> m_drawTimer;
    DrawEventSink m_drawEvents;

    /// Each keeps its room, so that a laser's arrival allocates nothing.
    std::vector<Event::LaserAhead> m_pendingLasers;  ///< in the order they were announced
    using PendingShape = std::pair<ObjectId, std::shared_ptr<const LaserShape>>;
    std::vector<PendingShape> m_pendingShapes;
    Event::LaserAhead m_laser;
    bool m_hasLaser = false;
    std::shared_ptr<const LaserShape> m_shape;  ///< of the laser followed; null for none or an empty path

    /// Of the laser followed; empty without one.
    const LaserPlan& Plan() const;

    float m_lastStepTime = 0.0f;
    float m_stepTime = 0.0f;
    float m_position = 0.0f;
    bool m_onLaser = false;
    std::vector<float> m_onLaserTimes;
    /// This frame's steps between two samples, and the steps on the laser since the last.
    int m_sampleSteps = 1;
    int m_stepsSinceSample = 0;
    KnobDirection m_knobDirection = KnobDirection::Still;
    KnobDirection m_acceptedDirection = KnobDirection::Still;
    float m_lastExpectedPosition = 0.0f;
    KnobDirection m_lastExpectedDirection = KnobDirection::Still;

    /// Until then the cursor sticks to the laser, and only a turn in the right direction is taken notice of.
    std::optional<float> m_turnGraceEnd;
    /// Until then any turn carries the cursor across a slam that has not been judged yet.
    std::optional<float> m_slamGraceEnd;
    /// The time of the last slam that was judged, which is still ahead after an early hit.
    float m_judgedSlamTime = 0.0f;
};

}  // namespace Game

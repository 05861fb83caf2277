/*
 * Turns the screen by the sum of three angles: an eased tilt, the chart's rotation curve and the
 * spins of slams. Process stores curves and spins as events arrive; Update reads them at the draw
 * clock's time, writes the results to the shared outputs and then rotates the engine's screen. The
 * tilt's target comes from an override curve while one runs and from the laser curves otherwise,
 * and m_tilt moves towards it at a pace set by the host's millisecond clock. Ended laser curves
 * and spins are dropped along the way.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/input/laser_shape.h"
#include "game/core/time/draw_timer.h"
#include "game/view/field/chart_curves.h"
#include "game/view/field/field_views.h"
#include "game/view/field/layout.h"
#include "game/view/field/rotation_effect.h"
#include "game/view/field/tilt_controller.h"
#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "host/zel/time.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

using namespace Field;

constexpr float kDegreesPerTilt = 10;
// In units of tilt, 1 being 10 degrees: at speed 1 a 16 ms frame leans by 0.06, or 0.6 degrees,
// and settles by at most a quarter of that.
constexpr float kLeanPerMs = 0.00375f;
constexpr float kSettlePerMs = 0.0009375f;
constexpr float kSettleShare = 1.0f / 15;  ///< of what is left, in one frame at most
constexpr float kOverrideSpeed = 2;
/// More spins than run at once, so that the list of them does not grow during a track.
constexpr std::size_t kRoomForEffects = 16;

/// Turns the field on the screen by the lasers' tilt, the chart's rotation curve and the spins of slams.
class AngleUpdater final : public IChartListener {
public:
    AngleUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene, FieldAngles angles)
        : m_clock(std::move(clock)), m_scene(std::move(scene)), m_angles(std::move(angles)) {
        m_effects.reserve(kRoomForEffects);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* laser = event.As<Event::LaserPath>()) {
                AddTiltCurve(*laser);
            } else if (const auto* tilt = event.As<Event::TiltOverride>(); tilt && tilt->curve) {
                // An override without a curve is passed over. One with a curve doubles the easing
                // speed until TakeTargetTilt lets it go.
                m_tiltOverride = *tilt->curve;
                m_tiltSpeed = kOverrideSpeed;
            } else if (const auto* curve = event.As<Event::RotationCurve>()) {
                // The present angle is read before Start replaces the ramp, so a curve with no
                // start value of its own goes on from it.
                m_rotationCurve.Start(*curve, GetCurveRadians(m_clock->GetTime()));
            } else if (const auto* mode = event.As<Event::TiltMode>()) {
                m_tiltController.SetTiltMode(mode->mode);
            } else if (const auto* slam = event.As<Event::SlamJudged>()) {
                StartEffect(*slam);
            } else if (event.As<Event::ChartReset>()) {
                // m_tilt is kept, so the lane eases back to level and does not jump.
                ClearCurves();
                m_effects.clear();
                m_tiltSpeed = 1;
                m_tiltController.SetTiltMode(TiltController::kNormal);
            } else if (event.As<Event::MirrorChanged>()) {
                ClearCurves();
            }
        }
    }

    void Update() override {
        const float time = m_clock->GetTime();
        const ScreenRotation rotation = UpdateTilt(time);
        const RotationEffectDetail effect = SumRotationEffects(time);
        // Either output may be null. Both are written before the scene is tested, so they are kept
        // up without a scene too.
        if (m_angles.screen)
            *m_angles.screen = rotation;
        if (m_angles.effect)
            *m_angles.effect = effect;
        if (!m_scene)
            return;
        Graphics::Pseudo3dEngine& engine = *m_scene->GetEngine();
        const float angle = rotation.tiltAngle + rotation.curveAngle + effect.angle;
        if (!platform::NearlyEqual(engine.GetScreenRotationAngle(), angle))
            engine.SetScreenRotation(engine.GetScreenRotationCenter(), angle);
    }

private:
    /// A laser tilts the lane by how far it is from its own edge.
    void AddTiltCurve(const Event::LaserPath& laser) {
        if (!IsSide(laser.side) || !laser.shape || !laser.shape->tilt)
            return;
        const Curve& curve = laser.shape->tilt;
        // Keyed by the curve's first time: a later curve with the same start on the same side
        // replaces the earlier one.
        m_tiltCurves[SideIndex(laser.side)].Set(curve->GetFirst().first, curve);
    }

    void StartEffect(const Event::SlamJudged& slam) {
        const float duration = RotationEffectDuration(slam.spinType, slam.tempo, slam.spinLength);
        // The finite test is needed because NaN would slip through the comparison with 0.
        if (slam.spinType == 0 || !slam.hit || !std::isfinite(duration) || duration <= 0)
            return;
        const float direction = slam.direction == KnobDirection::Right ? 1.0f : -1.0f;
        // The slam's time is the key, so a second slam at that time adds no spin. The spin itself
        // runs from the clock's present time, so a late judgement does not cut off its beginning.
        const auto at = std::ranges::lower_bound(m_effects, slam.time, {}, &TimedEffect::first);
        if (at == m_effects.end() || at->first != slam.time)
            m_effects.insert(at, {slam.time, RotationEffect{slam.spinType, m_clock->GetTime(), duration, direction}});
    }

    void ClearCurves() {
        m_tiltOverride = nullptr;
        m_rotationCurve.Clear();
        for (CurveSet& curves : m_tiltCurves)
            curves.Clear();
    }

    float GetCurveRadians(float time) const { return m_rotationCurve.Evaluate(time); }

    float TakeTargetTilt(float time) {
        // While the override runs, the laser curves are neither read nor erased. Once it is not
        // running it is dropped, even if its start is still ahead, so the event has to come when
        // its curve has begun.
        if (IsRunning(m_tiltOverride, time))
            return m_tiltOverride->Evaluate(time) * (m_tiltController.IsNormal() ? -kBiggerTilt : -1.0f);
        m_tiltOverride = nullptr;
        m_tiltSpeed = 1;

        float target = 0;
        for (CurveSet& curves : m_tiltCurves) {
            target += SumRunning(curves, time);
            // Curves that start later are kept; those erased here already counted as 0 in the sum.
            curves.EraseIf([time](const auto& entry) { return entry.second->GetLast().first <= time; });
        }
        return target;
    }

    ScreenRotation UpdateTilt(float time) {
        const float target = TakeTargetTilt(time);
        const std::int64_t nowMs = zel_time_tick_msec();
        const auto elapsedMs = static_cast<float>(nowMs - std::exchange(m_lastMs, nowMs));

        if (std::abs(target) >= kTiltEpsilon) {
            m_tilt = MoveToward(m_tilt, target, elapsedMs * kLeanPerMs * m_tiltSpeed);
        } else if (std::abs(m_tilt) >= kTiltEpsilon) {
            // The smaller of a steady step and a share of what is left: over 16 ms at speed 1, a
            // tilt of 0.5 loses 0.015, but one of 0.1 loses 0.1 / 15 = 0.0067 plus the epsilon.
            // The epsilon lets the tail reach its end, where the tilt is set to exactly 0.
            const float step =
                std::min(elapsedMs * kSettlePerMs * m_tiltSpeed, std::abs(m_tilt) * kSettleShare + kTiltEpsilon);
            m_tilt += std::copysign(step, target - m_tilt);
        } else {
            m_tilt = 0;
        }
        const float asked = m_tilt * kDegreesPerTilt;
        return {asked, m_tiltController.Step(asked, elapsedMs), GetCurveRadians(time) * Graphics::kDegreesPerRadian};
    }

    RotationEffectDetail SumRotationEffects(float time) {
        RotationEffectDetail sum;
        // The predicate runs once for each spin, so a single pass adds up the live ones and drops
        // the ended ones. Angles add, scales multiply.
        std::erase_if(m_effects, [&](const auto& entry) {
            const std::optional<RotationEffectDetail> now = entry.second.At(time);
            if (now)
                sum = {sum.angle + now->angle, sum.wobble + now->wobble, sum.spin + now->spin, sum.scaleA * now->scaleA,
                       sum.scaleB * now->scaleB};
            return !now;
        });
        return sum;
    }

    std::shared_ptr<const IDrawTimer> m_clock;
    ScenePtr m_scene;
    FieldAngles m_angles;

    float m_tilt = 0;
    float m_tiltSpeed = 1;
    std::int64_t m_lastMs = 0;
    TiltController m_tiltController;
    std::array<CurveSet, kSideCount> m_tiltCurves;
    Curve m_tiltOverride;
    ChartRamp m_rotationCurve;
    using TimedEffect = std::pair<float, RotationEffect>;
    std::vector<TimedEffect> m_effects;  ///< by the time of their slam, in its order
};

}  // namespace

std::shared_ptr<IChartListener> MakeAngleUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene,
                                                 FieldAngles angles) {
    return std::make_shared<AngleUpdater>(std::move(clock), std::move(scene), std::move(angles));
}

}  // namespace Game

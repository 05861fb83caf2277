/*
 * Moves the camera along the chart's ramps and kicks the field sideways when a slam is hit.
 * Process starts ramps and kicks from events, and Update applies them to the scene's world at the
 * clock's time. Kicks are erased once over, while a ramp stays set until a chart reset and is
 * written on each Update. The scene must not be null.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/draw_timer.h"
#include "game/view/field/chart_curves.h"
#include "game/view/field/field_views.h"
#include "game/view/pseudo3d/scene_renderer.h"

namespace Game {
namespace {

using namespace Field;
using namespace Graphics;

constexpr float kKickOut = 2.0f;
constexpr float kKickBack = 0.5f;
constexpr float kKickTurnSeconds = 0.12f;
constexpr float kKickSeconds = 0.25f;
// Bounds the sum of kicks: three at their peak of 2 would make 6, and shift the field by 4.
constexpr float kLargestKick = 4;
/// A kick to the left, by the seconds from its slam.
constexpr std::array<std::pair<float, float>, 5> kKickShape = {
    {{-kKickSeconds, 0}, {0, 0}, {0, kKickOut}, {kKickTurnSeconds, -kKickBack}, {kKickSeconds, 0}}};
/// More kicks than run at once, so that the list of them does not grow during a track.
constexpr std::size_t kRoomForKicks = 16;

/// A slam's kick, held in place, so that a slam during a track allocates nothing.
struct FieldKick {
    float time = 0;  ///< of the slam
    float sign = 1;

    // The shape starts 0.25 s before the slam, so a kick outlasts a clock that steps back by less
    // than that.
    bool IsRunning(float now) const {
        const float since = now - time;
        return kKickShape.front().first <= since && since < kKickShape.back().first;
    }
    // Two points at time 0 make the kick begin with a jump. After 0.06 s it is halfway from 2 to
    // -0.5, at 0.75 times the sign.
    float Evaluate(float now) const {
        return sign *
               Interpolations::EvaluatePoints<Interpolations::Easing::Linear, float, float>(kKickShape, now - time);
    }
};

/// Plays the chart's camera curves, and kicks the field sideways at each slam that is hit.
class CameraUpdater final : public IChartListener {
public:
    CameraUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene)
        : m_clock(std::move(clock)), m_scene(std::move(scene)) {
        m_kicks.reserve(kRoomForKicks);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* move = event.As<Event::CameraMove>())
                StartMove(*move);
            else if (const auto* slam = event.As<Event::SlamJudged>(); slam && slam->hit)
                Kick(slam->direction == KnobDirection::Right ? -1.0f : 1.0f);
            else if (event.As<Event::ChartReset>())
                Reset();
        }
    }

    void Update() override {
        const float time = m_clock->GetTime();
        if (m_distance.IsSet())
            World().SetCameraDistance(m_distance.Evaluate(time));
        if (m_tilt.IsSet())
            World().SetCameraTilt(m_tilt.Evaluate(time) * kDegreesPerRadian);
        if (m_kicks.empty())
            return;
        float sum = 0;
        // Ended kicks count as 0 and are erased after the shift, so the Update that finds the last
        // one over puts the field back at x = 0. Erasing first would leave it off centre.
        for (const FieldKick& kick : m_kicks)
            sum += kick.IsRunning(time) ? kick.Evaluate(time) : 0;
        ShiftField(std::clamp(sum, -kLargestKick, kLargestKick));
        std::erase_if(m_kicks, [time](const FieldKick& kick) { return !kick.IsRunning(time); });
    }

private:
    Pseudo3dGameWorld& World() const { return m_scene->GetWorld(); }

    void StartMove(const CameraEventInfo& move) {
        // The world holds degrees and the ramp radians. The remainder takes whole turns out of the
        // start: 370 degrees begin as 10, about 0.1745 radians.
        if (move.target == CameraTarget::Rotation)
            m_tilt.Start(move, std::fmod(World().GetCameraTilt(), 360.0f) * platform::kRadiansPerDegree);
        else if (move.target == CameraTarget::Radius)
            m_distance.Start(move, World().GetCameraDistance());
    }

    void Kick(float sign) {
        const float now = m_clock->GetTime();
        // Slams handled at the same clock reading share one kick, which takes the direction of the
        // last.
        const auto same = std::ranges::find(m_kicks, now, &FieldKick::time);
        if (same != m_kicks.end())
            same->sign = sign;
        else
            m_kicks.push_back({now, sign});
    }

    void ShiftField(float x) const {
        Pseudo3d::Pseudo3dSpace& base = World().GetBaseSpace();
        base.SetPosition({x, base.GetPosition().y, base.GetPosition().z});
    }

    void Reset() {
        m_tilt.Clear();
        m_distance.Clear();
        m_kicks.clear();
        World().SetCameraDistance(kRestCameraDistance);
        World().SetCameraTilt(kRestCameraTilt);
        // Needed here because Update leaves the field where it is when there are no kicks.
        ShiftField(0);
    }

    std::shared_ptr<const IDrawTimer> m_clock;
    ScenePtr m_scene;
    ChartRamp m_tilt;  ///< radians
    ChartRamp m_distance;
    std::vector<FieldKick> m_kicks;
};

}  // namespace

std::shared_ptr<IChartListener> MakeCameraUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene) {
    return std::make_shared<CameraUpdater>(std::move(clock), std::move(scene));
}

}  // namespace Game

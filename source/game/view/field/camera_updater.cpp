#include <algorithm>
#include <cmath>
#include <utility>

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
constexpr float kLargestKick = 4;

/// Plays the chart's camera curves, and kicks the field sideways at each slam that is hit.
class CameraUpdater final : public IChartListener {
public:
    CameraUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene)
        : m_clock(std::move(clock)), m_scene(std::move(scene)) {}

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
        if (m_distance)
            World().SetCameraDistance(m_distance->Evaluate(time));
        if (m_tilt)
            World().SetCameraTilt(m_tilt->Evaluate(time) * kDegreesPerRadian);
        if (m_kicks.IsEmpty())
            return;
        ShiftField(std::clamp(SumRunning(m_kicks, time), -kLargestKick, kLargestKick));
        m_kicks.EraseIf([time](const auto& kick) { return !IsRunning(kick.second, time); });
    }

private:
    Pseudo3dGameWorld& World() const { return m_scene->GetWorld(); }

    void StartMove(const CameraEventInfo& move) {
        if (move.target == CameraTarget::Rotation)
            m_tilt = MakeChartCurve(move, std::fmod(World().GetCameraTilt(), 360.0f) * platform::kRadiansPerDegree);
        else if (move.target == CameraTarget::Radius)
            m_distance = MakeChartCurve(move, World().GetCameraDistance());
    }

    void Kick(float sign) {
        const float now = m_clock->GetTime();
        m_kicks.Set(now,
                    Interpolations::MakeLinearInterpolation<float, float>({{now - kKickSeconds, 0},
                                                                           {now, 0},
                                                                           {now, sign * kKickOut},
                                                                           {now + kKickTurnSeconds, -sign * kKickBack},
                                                                           {now + kKickSeconds, 0}}));
    }

    void ShiftField(float x) const {
        Pseudo3d::Pseudo3dSpace& base = World().GetBaseSpace();
        base.SetPosition({x, base.GetPosition().y, base.GetPosition().z});
    }

    void Reset() {
        m_tilt = m_distance = nullptr;
        m_kicks.Clear();
        World().SetCameraDistance(kRestCameraDistance);
        World().SetCameraTilt(kRestCameraTilt);
        ShiftField(0);
    }

    std::shared_ptr<const IDrawTimer> m_clock;
    ScenePtr m_scene;
    Curve m_tilt;  ///< radians
    Curve m_distance;
    CurveSet m_kicks;
};

}  // namespace

std::shared_ptr<IChartListener> MakeCameraUpdater(std::shared_ptr<const IDrawTimer> clock, ScenePtr scene) {
    return std::make_shared<CameraUpdater>(std::move(clock), std::move(scene));
}

}  // namespace Game

/*
 * Moves and draws the main background layer, a second curve layer and the tunnels of one play.
 * Chart events come in through Process and mostly change state, such as the tempo, the cleared
 * state or the running tweens. Update then projects the lane's far point, derives a pose from it
 * and the field angles, and turns, leans and advances the layers and tunnels. The tunnels are
 * drawn from a post-level callback, with the view point that the last Update left. The constructor
 * and a chart reset share one restart path, which needs at least one tunnel.
 */
#include "game/view/background/background_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "framework/display_settings.h"
#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/input/knob_filter.h"
#include "game/core/time/draw_timer.h"
#include "game/view/background/layer_callbacks.h"
#include "game/view/background/layer_motions.h"
#include "game/view/background/tunnel.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "host/vem/vem.h"
#include "host/zel/time.h"
#include "qz2d/effects/post_effect.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/text/rich_text.h"

namespace Game {
namespace {

using Graphics::kRadiansPerDegree;
using QZ2D::CLayer;

constexpr QZ2D::Priority kPriority = 64;
constexpr int kLoadLevel = 16;
constexpr int kExtraEffectPackage = 339;
constexpr QZ2D::PointF kCentre{540, 660};
constexpr Graphics::Vector3 kVanishingPoint{0, 0.15f, 1};
constexpr float kClipRise = -100;
constexpr float kClipDrop = 300;
constexpr float kKnobFrames = 300, kKnobFramesPerTurn = 100;
constexpr float kInertia = 0.9f;

const BackgroundClipPair kCurvePairs[] = {{"hgcurve_crea_x_usr", "hgcurve_crea_x_usr/curve_nomal_z_usr"},
                                          {"hgcurve_nomal_x_usr", "hgcurve_nomal_x_usr/curve_nomal_z_usr"}};

class GameBackgroundView final : public IChartListener {
public:
    // Only `set.main` is moved from in the initialisers, so the body can still read the packages
    // and tunnels of `set`. `m_anchor` is built through `m_scene`, which therefore has to stay
    // declared before it.
    GameBackgroundView(ScenePtr scene, std::shared_ptr<const IDrawTimer> clock,
                       std::shared_ptr<const HiSpeedParams> hiSpeed, FieldAngles angles, BackgroundSet set,
                       bool megamix, std::shared_ptr<const ScreenCover> cover)
        : m_desc(std::move(set.main)),
          m_scene(std::move(scene)),
          m_clock(std::move(clock)),
          m_hiSpeed(std::move(hiSpeed)),
          m_angles(std::move(angles)),
          m_megamix(megamix),
          m_cover(std::move(cover)),
          m_anchor(m_scene->GetWorld().GetLaneSpace(), kVanishingPoint) {
        if (m_desc.package != kNoBackgroundPackage)
            CreateLayer(GraphicUtility::LoadIfs(m_desc.package, kLoadLevel));
        for (const int package : set.extraPackages)
            GraphicUtility::LoadIfs(package, kLoadLevel);
        framework::GetDisplaySettings().clearColor = m_desc.color;
        // Comes after the package loads, because the curve layer only looks its package up and
        // does without a picture when there is none.
        CreateCurveLayer();

        for (const std::string& name : m_desc.clearClips)
            m_stateClips.push_back({name.empty() ? "/" : name});
        // Clips that exist already are recorded without being sent to a label. Those that turn up
        // during Update are put in the current state at once.
        FindStateClips(false);
        if (m_desc.knobClips)
            for (const int side : {1, 2})
                m_knobs.push_back({ConsiderationBoundaryTumami(side)});
        // Restart starts on the first tunnel, so the list must not be empty; a default tunnel
        // fills it.
        if (set.tunnels.empty())
            set.tunnels.emplace_back();
        // The vector does not grow after this loop, so references to its tunnels stay valid when
        // they are handed to the animator.
        for (BackgroundTunnelDesc& tunnel : set.tunnels)
            m_tunnels.emplace_back(std::move(tunnel));
        // Only a set of several tunnels changes between them.
        if (m_tunnels.size() > 1)
            m_animator.PrepareNoise();
        Restart();
        // The callback is told a level and draws only at 64, the priority of both layers. It holds
        // a plain pointer to this view.
        m_hook = QZ2D::AddPostLevelCallback(QZ2D::kMainScreenGroup, [this](int level) {
            if (level == static_cast<int>(kPriority))
                m_animator.Draw(GetPose(), m_cover.get());
        });
    }

    // The clear colour returns to the display's default, not to whatever it was before this view.
    ~GameBackgroundView() override {
        m_layer.Destroy();
        m_curveLayer.Destroy();
        framework::GetDisplaySettings().clearColor = framework::DisplaySettings::kDefaultClearColor;
    }

    // FollowLane runs first and refreshes the view point for this frame's tunnel drawing. Without
    // a clock the tweens have no time to follow, so those that events have started are dropped.
    void Update() override {
        FollowLane();
        FollowKnobs();
        FindStateClips(true);
        AdvanceTunnels();
        if (m_clock)
            m_tweens.Step(m_clock->GetTime());
        else
            m_tweens.Clear();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            // A cleared gauge that also carries the warning counts as not cleared.
            if (const auto* gauge = event.As<Event::GaugeState>())
                SetCleared(gauge->cleared && !gauge->warning);
            else if (const auto* tempo = event.As<Event::TempoChange>(); tempo && !m_megamix)
                m_tempo = tempo->stop ? 0 : std::max(tempo->tempo * tempo->speedFactor, 0.0f);
            else if (const auto* tunnel = event.As<Event::TunnelSwitch>())
                SwitchTunnel(*tunnel);
            else if (const auto* effect = event.As<Event::HeldNoteEffect>())
                m_curveLayer.SetVisible(effect->enabled);
            else if (event.As<Event::ChartReset>())
                Restart();
            else if (m_layer.IsCreated())
                ProcessForLayer(event);
        }
    }

private:
    /// A label is empty where the clip has none.
    struct StateClip {
        std::string path;
        bool found = false;
        // These point at string literals, so they need no storage of their own.
        std::string_view clearLabel{}, normalLabel{};
    };

    struct Knob {
        ConsiderationBoundaryTumami tracker;
        // Starts in the middle, at frame 150, so that a knob can move its clip equally far both
        // ways.
        float frame = kKnobFrames / 2;
    };

    // With no package the layer stays uncreated, and the later steps test for that before they
    // touch it.
    void CreateLayer(const QZ2D::CFileData* package) {
        if (package)
            m_layer.Create(package, m_desc.symbol, kPriority, 0);
        if (!m_layer.IsCreated())
            return;
        m_layer.SetEffectFilter(m_desc.filter ? QZ2D::kSmoothFilter : RichText::kFilterOff);
        m_layer.SetDrawFlagsB(2);
        if (m_desc.centred) {
            // The pivot is in the layer's unscaled units, hence the division. At scale 2 and
            // offset 0 it is (270, 330), which the scale carries to (540, 660), the very point
            // where the layer is placed.
            m_layer.SetPivotF(kCentre.x / m_desc.scale,
                              kCentre.y / m_desc.scale + static_cast<float>(m_desc.verticalOffset));
            m_layer.SetPositionF(kCentre.x, kCentre.y);
        }
        m_layer.SetScale(m_desc.scale);
        for (const BackgroundClipPair& pair : m_desc.clipPairs)
            for (const std::string& path : {pair.outer, pair.inner})
                if (QZ2D::CMovieClip* clip = m_layer.GetMovieClip(path))
                    clip->SetPosition(0, static_cast<int>(kClipRise));
    }

    // The layer starts hidden and is shown or hidden by the held-note effect events.
    void CreateCurveLayer() {
        const QZ2D::CFileData* package = QZ2D::FindFileData(GetIfsResourceName(kExtraEffectPackage));
        if (!package)
            return;
        m_curveLayer.Create(package, "bg_curve", kPriority);
        m_curveLayer.SetPositionF(0, kClipRise);
        m_curveLayer.SetVisible(false);
    }

    // Goes back to the first tunnel without a transition, plays the layer from its start and arms
    // the trigger again. The tempo, the cleared state and the knob frames are kept, as they change
    // only through their own events or input.
    void Restart() {
        m_animator.Start(TunnelTransition::Cut, m_tunnels.front(), 0);
        if (m_layer.IsCreated())
            m_desc.onCreate ? m_desc.onCreate(&m_layer) : BgPlayFromStart(&m_layer);
        m_trigger = m_desc.onTrigger;
        m_tweens.Clear();
    }

    // The camera tilt is taken relative to its rest value, so a resting camera gives 0. The view
    // point is the one stored by FollowLane, and is empty before the first update.
    TunnelPose GetPose() const {
        const ScreenRotation& screen = *m_angles.screen;
        return {m_viewPoint, m_scene->GetWorld().GetCameraTilt() - Graphics::kRestCameraTilt, screen.tiltAngle,
                screen.tiltAngle + screen.curveAngle + m_angles.effect->spin};
    }

    void FollowLane() {
        // Has to come before GetPose, which copies the view point into the pose.
        m_viewPoint = m_scene->ProjectToScreen(m_anchor);
        const TunnelPose pose = GetPose();
        if (m_layer.IsCreated() && m_desc.centred) {
            // The roll holds the full lane tilt, and half of it is taken off again. With tilt 10,
            // curve 5 and spin 0 the roll is 15 and the layer turns by 10 degrees.
            m_layer.SetRotation((pose.roll - pose.laneTilt / 2) * platform::kRadiansPerDegree);
            m_layer.SetScale(m_desc.scale * m_angles.effect->scaleA);
        }
        // The interpolation runs from the new value to the old one, so each update keeps nine
        // tenths of the old. A jump from 0 to 10 gives 1, then 1.9. The pace thus depends on the
        // number of updates, not on time.
        m_smoothTilt = std::lerp(pose.laneTilt / 2, m_smoothTilt, kInertia);
        // When the point cannot be projected, the smoothed one stays where it was.
        if (m_viewPoint)
            m_smoothPoint = {std::lerp(m_viewPoint->x, m_smoothPoint.x, kInertia),
                             std::lerp(m_viewPoint->y, m_smoothPoint.y, kInertia)};
        // Leaning reads the smoothed tilt and point, so it follows their update.
        if (m_layer.IsCreated() && !m_desc.clipPairs.empty())
            Lean(m_layer, m_desc.clipPairs, pose);
        if (m_curveLayer.IsCreated() && m_curveLayer.IsShown())
            Lean(m_curveLayer, kCurvePairs, pose);
    }

    void Lean(CLayer& layer, std::span<const BackgroundClipPair> pairs, const TunnelPose& pose) const {
        // A stop slows the clips but does not freeze them: tempo 0 still gives a rate of 0.875.
        layer.SetPlayRate(CalcBackgroundPlayRate(m_tempo, m_hiSpeed->multiplier));
        for (const BackgroundClipPair& pair : pairs) {
            // The outer clip shows the camera's tilt as it is now, while the inner one shows the
            // lane's tilt with a lag. Both are held on a frame that stands for an angle instead of
            // playing on.
            HoldClipsAt(layer, pair.outer, CalcBackgroundLeanFrame(pose.cameraTilt));
            HoldClipsAt(layer, pair.inner, CalcBackgroundLeanFrame(m_smoothTilt));
            if (QZ2D::CMovieClip* clip = layer.GetMovieClip(pair.outer)) {
                // The rotation follows the lane at once, but the position uses the smoothed point,
                // lowered by 300.
                clip->SetRotation(pose.laneTilt / 2 * platform::kRadiansPerDegree);
                clip->SetScreenPosition(Graphics::ToInteger(m_smoothPoint.x),
                                        Graphics::ToInteger(m_smoothPoint.y + kClipDrop));
            }
        }
    }

    void FollowKnobs() {
        for (Knob& knob : m_knobs) {
            knob.tracker.Sample();
            // Clamping at each step means that movement past an end is not stored up: turning back
            // moves the clip at once. From the middle, a movement of 1.5 reaches either end.
            knob.frame = std::clamp(knob.frame + knob.tracker.GetMovement() * kKnobFramesPerTurn, 0.0f, kKnobFrames);
        }
        // The trackers are made only when the knob clips are given, so testing for the clips also
        // ensures that front and back exist.
        if (m_layer.IsCreated() && m_desc.knobClips) {
            HoldClipsAt(m_layer, m_desc.knobClips->outer, m_knobs.front().frame);
            HoldClipsAt(m_layer, m_desc.knobClips->inner, m_knobs.back().frame);
        }
    }

    /// A timeline may bring a clip in long after the start.
    void FindStateClips(bool show) {
        for (StateClip& state : m_stateClips) {
            // A clip is looked up again at each update until it has been found, and not after
            // that.
            if (state.found || !m_layer.IsCreated() || !m_layer.RootClip().HasChild(state.path))
                continue;
            const QZ2D::CMovieClip* clip = m_layer.GetMovieClip(state.path);
            if (!clip)
                continue;
            state.found = true;
            state.clearLabel = clip->HasLabel("clear") ? "clear" : "";
            // Either spelling is accepted, `normal` first. With neither the label stays empty, and
            // ShowState leaves the clip alone.
            state.normalLabel = clip->HasLabel("normal") ? "normal" : clip->HasLabel("nomal") ? "nomal" : "";
            // SetCleared acts only on a change, so a clip that appears late would otherwise miss
            // the current state.
            if (show)
                ShowState(state);
        }
    }

    void ShowState(const StateClip& state) {
        if (const std::string_view label = m_cleared ? state.clearLabel : state.normalLabel; !label.empty())
            PlayClipsFrom(m_layer, state.path, label, true);
    }

    void ShowCurveState(bool cleared) {
        if (m_curveLayer.IsCreated())
            m_curveLayer.SetFrameLabel(cleared ? "clear" : "normal", true, true);
    }

    void SetCleared(bool cleared) {
        // Gauge events may repeat the same state; returning here keeps the label animations from
        // starting over.
        if (std::exchange(m_cleared, cleared) == cleared)
            return;
        for (const StateClip& state : m_stateClips)
            ShowState(state);
        ShowCurveState(cleared);
        for (BackgroundTunnel& tunnel : m_tunnels)
            tunnel.SetCleared(cleared);
    }

    void AdvanceTunnels() {
        const std::int64_t now = zel_time_tick_msec();
        // The tunnels start moving at the first update, whenever the view was made.
        const float seconds = m_lastTime ? static_cast<float>(now - *m_lastTime) / 1000 : 0;
        m_lastTime = now;
        // Transitions run on plain seconds, while tunnels move by seconds times tempo: 0.016 s at
        // tempo 150 is 2.4. During a stop a transition therefore goes on although the tunnels
        // stand still.
        m_animator.Update(seconds);
        for (BackgroundTunnel& tunnel : m_tunnels)
            tunnel.Advance(seconds * m_tempo);
    }

    void SwitchTunnel(const SideBgEventInfo& change) {
        // Both numbers come from the chart and are checked before one is used as an index and the
        // other as an enum value. A switch that is out of range is ignored.
        if (change.tunnelIndex < m_tunnels.size() &&
            change.transition <= static_cast<std::uint32_t>(TunnelTransition::Fade))
            m_animator.Start(static_cast<TunnelTransition>(change.transition), m_tunnels[change.tunnelIndex],
                             change.duration);
    }

    // Called only while the main layer exists. The trigger waits for the first play position that
    // is not near 0, and it is emptied as it is called, so it runs once for each start.
    void ProcessForLayer(const FumenEvent& event) {
        if (const auto* effect = event.As<Event::LayerEffect>(); effect && effect->targetLayer == kMainBackgroundLayer)
            ApplyLayerAction(m_layer, effect->action);
        else if (const auto* label = event.As<Event::LayerLabel>(); label && label->layer == 0)
            JumpLabelGroup(m_layer, m_desc.labelGroups, label->entry, label->labelIndex);
        else if (const auto* curve = event.As<Event::LayerCurve>(); curve && curve->layer == 0)
            m_tweens.Start(m_layer, m_desc.frameTweens, *curve);
        else if (const auto* levels = event.As<Event::KastroLevels>())
            ShowGear(!levels->levels.empty());
        else if (const auto* position = event.As<Event::PlayPosition>();
                 position && m_trigger && !Graphics::IsNearZero(position->progress))
            std::exchange(m_trigger, nullptr)(&m_layer);
    }

    void ShowGear(bool inForce) {
        // Does nothing if the timeline has no such label or is already on the wanted side of it,
        // so repeated level events do not restart the animation.
        if (!m_layer.RootClip().HasLabel("twdgear") || m_layer.IsPastLabel("twdgear") == inForce)
            return;
        m_layer.SetFrameLabel(inForce ? "twdgear" : "twdgear_out", false, true);
        ShowCurveState(inForce);
    }

    BackgroundDesc m_desc;
    ScenePtr m_scene;
    std::shared_ptr<const IDrawTimer> m_clock;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    FieldAngles m_angles;
    bool m_megamix;
    std::shared_ptr<const ScreenCover> m_cover;
    Graphics::Pseudo3d::Pseudo3dSpace m_anchor;

    CLayer m_layer, m_curveLayer;
    std::vector<StateClip> m_stateClips;
    std::vector<Knob> m_knobs;
    FrameTweens m_tweens;
    // Empty once it has run, until Restart copies it from the description again.
    BackgroundLayerCallback m_trigger;
    std::vector<BackgroundTunnel> m_tunnels;
    MultiBackgroundTunnelAnimator m_animator;

    // Empty while the lane's far point cannot be projected to the screen.
    std::optional<QZ2D::PointF> m_viewPoint;
    QZ2D::PointF m_smoothPoint{};
    float m_smoothTilt = 0;
    float m_tempo = 100;
    bool m_cleared = false;
    std::optional<std::int64_t> m_lastTime;
    // Declared last and so destroyed first, before the tunnels and the animator that its callback
    // uses.
    QZ2D::DrawHook m_hook;
};

}  // namespace

// The load levels match those the views use, 16 for the main and extra packages and the default
// for the further layers; keep them in step.
void ReadBackgroundPackages(const BackgroundSet& set) {
    if (set.main.package != kNoBackgroundPackage)
        GraphicUtility::LoadIfs(set.main.package, kLoadLevel);
    for (const int package : set.extraPackages)
        GraphicUtility::LoadIfs(package, kLoadLevel);
    for (const BackgroundLayerDesc& layer : set.layers) {
        if (layer.package != kNoBackgroundPackage)
            GraphicUtility::LoadIfs(layer.package);
    }
}

// At tempo 200 and hi-speed 2 the rate is 0.5 + 0.875 = 1.375, so the pictures speed up far less
// than the tempo does.
float CalcBackgroundPlayRate(float tempo, float hiSpeed) {
    constexpr float kRestRate = 0.875f, kRatePerSpeed = 0.00125f;
    return tempo * hiSpeed * kRatePerSpeed + kRestRate;
}

// Frame 300 is upright. A lean of 9 degrees gives about frame 420, and the ends are reached at
// about 22.5 degrees either way.
float CalcBackgroundLeanFrame(float degrees) {
    constexpr float kUprightFrame = 300, kFramesPerDegree = 13.333333f;
    return std::clamp(degrees * kFramesPerDegree + kUprightFrame, 0.0f, 2 * kUprightFrame);
}

std::shared_ptr<IChartListener> MakeGameBackgroundView(ScenePtr scene, std::shared_ptr<const IDrawTimer> clock,
                                                       std::shared_ptr<const HiSpeedParams> hiSpeed, FieldAngles angles,
                                                       BackgroundSet set, bool megamix,
                                                       std::shared_ptr<const ScreenCover> cover) {
    return std::make_shared<GameBackgroundView>(std::move(scene), std::move(clock), std::move(hiSpeed),
                                                std::move(angles), std::move(set), megamix, std::move(cover));
}

}  // namespace Game

/*
 * Plays the short effects that lasers leave on the judgement line: a burst at a corner or an end,
 * and three sliding or fixed pieces for a slam. Rebuild makes one idle layer per effect and side
 * in the current knob colours. Draw events pick a layer and pass it to Start, which places it,
 * plays it and lists it in m_effects; Update then moves each listed effect every frame and drops
 * it at its last frame. Chart events switch the slam effects on or off and change the colours.
 */
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/draw_event.h"
#include "game/core/time/seconds.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/knob_colors.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "platform/math/interpolation.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"

namespace Game {
namespace {

using namespace Field;

/// What the symbols' names have for a colour.
struct ColorRow {
    const char* bomb;
    const char* slam;
};
// Indexed by knob colour. Corner and end bursts come only as "l" and "r", so colours 0, 2 and 3
// share the "l" art, while slam art has a name for each.
constexpr ColorRow kColorRows[kKnobColorCount] = {{"l", "blue"}, {"r", "red"}, {"l", "green"}, {"l", "yell"}};

/// In the order of KnobDirection.
constexpr std::array kCornerSuffixes = {"_c", "_l", "_r"};

constexpr QZ2D::Point kCurvePivot{215, 520};
/// More slams than burst at once, so that the list of them does not grow during a track.
constexpr std::size_t kRoomForEffects = 16;
constexpr QZ2D::Point kLinePivot{750, 920};
constexpr QZ2D::Point kDustPivot{214, 522};
constexpr float kSlideSeconds = 0.4f;
constexpr float kCurveReach = 2;  ///< in knob ranges

struct SideLayers {
    // One layer for each effect, reused for every hit on that side. The last three stay null if
    // the extra package has never been found.
    std::array<SharedLayer, kCornerSuffixes.size()> corners;
    SharedLayer out, curve, line, dust;
};

/// A slide of an effect from one x to another, held in place, so that a slam during a track allocates nothing.
struct Slide {
    Interpolations::Easing easing = Interpolations::Easing::Linear;
    std::array<std::pair<float, float>, 2> points{};  ///< x by the seconds since the effect's start

    // The easing is a template argument of EvaluatePoints, so the switch turns the stored value
    // into one of three instantiations. Linear leaves the switch for the return below it.
    float Evaluate(float seconds) const {
        using enum Interpolations::Easing;
        switch (easing) {
            case Sine: return Interpolations::EvaluatePoints<Sine, float, float>(points, seconds);
            case Cosine: return Interpolations::EvaluatePoints<Cosine, float, float>(points, seconds);
            case Linear: break;
        }
        return Interpolations::EvaluatePoints<Linear, float, float>(points, seconds);
    }
};

struct Effect {
    // Shared ownership keeps a running layer alive after Rebuild has put a new one in m_sides.
    SharedLayer layer;
    float x = 0;
    std::optional<Slide> slide;
    zel::Duration start{};
};

/// The bursts at a laser's corners and end, and what a slam throws across the field.
class GameJudgeTumamiBombView final : public IFieldView {
public:
    GameJudgeTumamiBombView(ScenePtr scene, FieldAngles angles, QZ2D::Priority priority)
        : m_scene(std::move(scene)), m_angles(std::move(angles)), m_priority(priority) {
        m_effects.reserve(kRoomForEffects);
        // Gives both sides their layers at once, so that hits can be shown before any KnobColors
        // event has come.
        Rebuild(kDefaultKnobColors);
    }

    void Update() override {
        // Finished effects go first, so that the loop below never places a layer that has just
        // been hidden.
        std::erase_if(m_effects, [](const Effect& effect) {
            const bool over = effect.layer->RootClip().IsLastFrame();
            if (over)
                effect.layer->SetVisible(false);
            return over;
        });
        for (const Effect& effect : m_effects) {
            // Even an effect without a slide is placed again every frame, because the projection
            // and the field's angles may have changed since it started.
            const float x = effect.slide ? effect.slide->Evaluate(ToSeconds(zel::Now() - effect.start)) : effect.x;
            Place(*effect.layer, x, m_angles.effect->angle);
        }
    }

    void Process(const std::vector<DrawEvent>& events) override {
        for (const DrawEvent& event : events) {
            if (const auto* corner = event.As<Event::LaserCorner>()) {
                // A negative direction turns into a huge unsigned number, so the one comparison
                // below rejects codes on both ends of the range.
                const auto code = static_cast<std::size_t>(corner->direction);
                if (IsSide(corner->side) && code < kCornerSuffixes.size())
                    Start(Side(corner->side).corners[code], KnobToLaneX(corner->position, corner->widthScale));
            } else if (const auto* end = event.As<Event::LaserEnded>()) {
                if (IsSide(end->side))
                    Start(Side(end->side).out, KnobToLaneX(end->position, end->widthScale));
                else
                    zel_log_warning("[GameJudgeTumamiBombView]", "判定用ボムがない");
            } else if (const auto* slam = event.As<Event::SlamHit>(); slam && m_extraEffects && IsSide(slam->side)) {
                StartSlam(*slam);
            }
        }
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* extra = event.As<Event::HeldNoteEffect>())
                m_extraEffects = extra->enabled;
            else if (const auto* colors = event.As<Event::KnobColors>())
                Rebuild(ToRows(*colors));
        }
    }

private:
    // Callers test IsSide first; the index goes into the array unchecked.
    const SideLayers& Side(std::int32_t side) const { return m_sides[SideIndex(side)]; }

    /// Effects that are running end on their old layers.
    void Rebuild(const KnobColorRows& colors) {
        // Bursts are centred on their point, while the slam pieces below get a pivot of their own,
        // since the point they are placed by is not their middle.
        const auto bomb = [this](const std::string& symbol) {
            SharedLayer layer = MakeIdleLayer(kEffectPackage, symbol, m_priority);
            layer->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
            return layer;
        };
        for (int side = 0; side < kSideCount; ++side) {
            const ColorRow& row = kColorRows[colors[side]];
            SideLayers& layers = m_sides[side];
            // For example, colour 1 with corner code 2 gives "ef_vo_corner_r_r".
            for (std::size_t i = 0; i < kCornerSuffixes.size(); ++i)
                layers.corners[i] = bomb(std::string("ef_vo_corner_") + row.bomb + kCornerSuffixes[i]);
            layers.out = bomb(std::string("ef_vol_out_") + row.bomb);

            // Without the extra package the slam layers are left as they are, and Start ignores
            // those that are null.
            if (!FindIfsFileData(kExtraEffectPackage))
                continue;
            const auto extra = [&](const std::string& prefix, QZ2D::Point pivot) {
                SharedLayer layer = MakeIdleLayer(kExtraEffectPackage, prefix + row.slam, m_priority);
                layer->SetPivot(pivot.x, pivot.y);
                return layer;
            };
            layers.curve = extra("efhg_curve_", kCurvePivot);
            layers.line = extra("ef_line_hg_", kLinePivot);
            layers.dust = extra("efhg_dust_", kDustPivot);
        }
    }

    // Returns false and leaves the layer untouched if x has no point on the screen. Start relies
    // on that to give up; Update ignores it, so a running effect keeps its last place.
    bool Place(QZ2D::CLayer& layer, float x, float extraDegrees) const {
        const auto point = m_scene->ProjectJudgePoint(x);
        if (point) {
            layer.SetRotation(GetFieldRadians(*m_angles.screen, extraDegrees));
            layer.SetPositionF(point->x, point->y);
        }
        return point.has_value();
    }

    void Start(const SharedLayer& layer, float x, std::optional<Slide> slide = {}, float extraDegrees = 0) {
        // Placing comes before playing: if the projection fails, nothing is started and an effect
        // already running on this layer stays listed.
        if (!layer || !layer->IsCreated() || !Place(*layer, x, extraDegrees))
            return;
        GraphicUtility::StartLayer(layer.get());
        // An older effect on this layer would only be overdrawn by this one.
        std::erase_if(m_effects, [&](const Effect& effect) { return effect.layer == layer; });
        m_effects.push_back({layer, x, slide, zel::Now()});
    }

    /// The art is drawn for a slam to the left.
    void StartSlam(const Event::SlamHit& slam) {
        // A slam that ends where it began counts as one to the right.
        const float direction = slam.from <= slam.to ? 1.0f : -1.0f;
        const float from = KnobToLaneX(slam.from, slam.widthScale);
        const float to = KnobToLaneX(slam.to, slam.widthScale);
        // The curve flies past the slam's end. From 0.2 to 0.8 the direction is 1, so it heads for
        // knob position 2.2; from 0.8 to 0.2 it heads for -1.2.
        const float beyond = KnobToLaneX(slam.from + direction * kCurveReach, slam.widthScale);
        const auto start = [&](const SharedLayer& layer, float x, std::optional<Slide> slide) {
            Start(layer, x, slide, m_angles.effect->angle);
            // Mirrors the art for a slam to the right, where the x scale becomes -1. It is set on
            // every slam because the layer may still hold the scale of the one before.
            if (layer)
                layer->SetScale(-direction, 1);
        };

        const SideLayers& layers = Side(slam.side);
        start(layers.curve, from, Slide{Interpolations::Easing::Sine, {{{0, from}, {kSlideSeconds, beyond}}}});
        // The line does not slide and takes nothing from the slam's positions; it stays at lane x
        // 0.
        start(layers.line, 0, std::nullopt);
        // Unlike the curve, the dust stops at the slam's own end, in the same 0.4 seconds.
        start(layers.dust, from, Slide{Interpolations::Easing::Cosine, {{{0, from}, {kSlideSeconds, to}}}});
    }

    ScenePtr m_scene;
    FieldAngles m_angles;
    QZ2D::Priority m_priority;
    std::array<SideLayers, kSideCount> m_sides;
    std::vector<Effect> m_effects;
    // Off until a HeldNoteEffect event enables it, so slams before that show nothing.
    bool m_extraEffects = false;
};

}  // namespace

std::shared_ptr<IFieldView> MakeGameJudgeTumamiBombView(ScenePtr scene, FieldAngles angles, QZ2D::Priority priority) {
    return std::make_shared<GameJudgeTumamiBombView>(std::move(scene), std::move(angles), priority);
}

}  // namespace Game

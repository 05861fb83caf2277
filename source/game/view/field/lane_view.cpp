/*
 * Keeps the lane floor as four quad layers plus one light per button lane, and draws them from
 * state shared with the rest of the game. Update feeds the lights and rebuilds the quads only when
 * split or depth has moved; Draw then hands the layers over in a fixed order. Play events set off
 * the lights, while chart events change colours and switches that the next Draw or light reaction
 * picks up.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/play_events.h"
#include "game/view/field/field_views.h"
#include "game/view/field/lane_light.h"
#include "game/view/field/lane_quads.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "platform/math/numbers.h"
#include "qz2d/packages/package_catalogue.h"

namespace Game {
namespace {

using namespace Field;

constexpr int kSurfacePriority = 47;
constexpr int kShimmerPriority = 45;
constexpr int kExtraPriority = 44;
// The three layer priorities, 47, 45 and 44, lie within this range; one outside it would not be
// masked to the lane.
constexpr Graphics::Pseudo3d::PriorityRange kMaskedPriorities{44, 50};

constexpr float kHalfWidth = 0.5f;
constexpr float kApron = 0.1f;  ///< how far the lane reaches past the judgement line
constexpr float kDepthToZ = -1.25f;
constexpr float kExtraLength = 0.25f;
constexpr float kExtraOffset = 0.025f;
constexpr QZ2D::ColorF kSurfaceColor{0.9f, 0.9f, 0.9f, 1};

QuadLayer MakeSurface(GameSceneRenderer& scene) {
    return MakeQuadLayer(
        scene, scene.GetRenderBuffer().GetOrCreateSprite(kLaneSurfacePackage, "lane_test_a", kSurfacePriority, 0.5f));
}

QuadLayer MakeShimmer(GameSceneRenderer& scene) {
    QuadLayer layer = MakeQuadLayer(
        scene, scene.GetRenderBuffer().GetOrCreateLayer(kLanePackage, "lame_eff", kShimmerPriority, 0.25f));
    layer.SetBlendMode(QZ2D::kBlendAdd);
    return layer;
}

QuadLayer MakeExtra(GameSceneRenderer& scene) {
    CVemRenderBuffer::Item picture;
    // The package may be missing. The layer is then made from an empty item, so m_extra exists
    // either way.
    if (FindIfsFileData(kExtraEffectPackage))
        picture = scene.GetRenderBuffer().CreateLayer(kExtraEffectPackage, "lane_effect", kExtraPriority, 0.5f, 1);
    QuadLayer layer = MakeQuadLayer(scene, std::move(picture));
    layer.SetBlendMode(QZ2D::kBlendLighten);
    return layer;
}

/// The floor of the field, and the lights that the buttons throw on it.
class GameLaneView final : public IFieldView {
public:
    GameLaneView(GameSceneRenderer& scene, std::shared_ptr<const IGameInput> input,
                 std::shared_ptr<const LaneMorphingDetail> morphing, std::shared_ptr<const GameFlags> flags)
        : m_input(std::move(input)),
          m_morphing(std::move(morphing)),
          m_flags(std::move(flags)),
          m_surface(MakeSurface(scene)),
          m_colorLayer(CopyQuadLayer(m_surface)),
          m_shimmer(MakeShimmer(scene)),
          m_extra(MakeExtra(scene)),
          m_mask(MaskToLane(scene, kMaskedPriorities)) {
        // Process finds a light as m_lights[lane - kLaneBtA], so they must be added in lane order
        // without a gap.
        for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane)
            m_lights.emplace_back(scene, lane);
    }

    void Update() override {
        for (LaneLight& light : m_lights)
            light.Update(m_input.get(), m_flags->autoPlay, m_morphing->split);

        const auto [split, depth] = *m_morphing;
        // Compared with the shape last built, not with the last frame, so many tiny steps add up
        // and still lead to a rebuild. An empty m_shape forces the first build.
        const bool moved =
            !m_shape || !platform::NearlyEqual(m_shape->split, split) || !platform::NearlyEqual(m_shape->depth, depth);
        if (!moved)
            return;
        // Must come before the builds, since BuildLaneQuads takes the split from m_shape.
        m_shape = *m_morphing;
        BuildLaneColorQuads();
        // At depth 0.2 the shift is -0.25, so the surface runs from 0.75 to -0.35 instead of from
        // 1 to -0.1. The colour layer stays at z 0.
        BuildLaneQuads(m_surface, 1, kDepthToZ * depth);
        BuildLaneQuads(m_shimmer, 1, kDepthToZ * depth);
        BuildLaneQuads(m_extra, kExtraLength, kExtraOffset + kDepthToZ * depth);
    }

    void Draw() override {
        if (!m_lanesHidden) {
            if (m_laneColor.a > 0)
                m_colorLayer.Draw();
            m_surface.Draw();
            m_shimmer.Draw();
            if (m_effectsShown)
                m_extra.Draw();
        }
        for (LaneLight& light : m_lights)
            light.Draw(m_effectsShown);
    }

    void Process(const std::vector<DrawEvent>& events) override {
        std::array<JudgeType, kLaneCount> judged{};
        std::array<bool, kLaneCount> held{};
        for (const DrawEvent& event : events) {
            if (const auto* chip = event.As<Event::ChipJudged>(); chip && IsLane(chip->lane)) {
                // A missed chip leaves the entry alone, so it cannot wipe out a hit on the same
                // lane in the same batch.
                if (IsHit(chip->result.type))
                    judged[chip->lane - kLaneBtA] = chip->result.type;
            } else if (const auto* note = event.As<Event::LongNoteHeld>(); note && IsLane(note->lane)) {
                // Replaces an earlier chip result of the batch. A later chip hit may replace it in
                // turn, but the held flag stays set.
                judged[note->lane - kLaneBtA] = JudgeType::SCriticalLate;
                held[note->lane - kLaneBtA] = true;
            }
        }
        for (int i = 0; i < kLaneCount; ++i)
            m_lights[i].React(judged[i], held[i], m_exJudgeBeams);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* color = event.As<Event::LaneColor>())
                SetColor(color->target, QZ2D::MakeColorFromARGB(color->color));
            else if (const auto* exScore = event.As<Event::ExScoreDisplay>())
                m_exJudgeBeams = exScore->enabled;
            else if (const auto* effects = event.As<Event::HeldNoteEffect>())
                m_effectsShown = effects->enabled;
        }
    }

private:
    void SetColor(LaneColorTarget target, const QZ2D::ColorF& color) {
        if (target == LaneColorTarget::Lanes) {
            // An alpha near 0 hides all four floor layers, the colour layer included; the lights
            // are still drawn.
            m_lanesHidden = platform::NearlyEqual(color.a, 0.0f);
            for (QuadLayer* layer : {&m_surface, &m_shimmer, &m_extra})
                layer->SetColor(color);
        } else {
            // Halves the colour but keeps the alpha, which Draw tests: {1, 0.5, 0, 1} becomes
            // {0.5, 0.25, 0, 1}. The colour is stored in the corners of the quads, so they are
            // built anew.
            m_laneColor = {color.r / 2, color.g / 2, color.b / 2, color.a};
            BuildLaneColorQuads();
        }
    }

    void BuildLaneQuads(QuadLayer& layer, float length, float z, const QZ2D::ColorF& color = kSurfaceColor) const {
        std::vector<Graphics::Pseudo3dQuad>& quads = layer.EditQuads();
        quads.clear();
        // A colour event may come before the first Update, while m_shape is empty; the quads are
        // then built for a split of 0.
        ForEachLaneHalf(kHalfWidth, m_shape ? m_shape->split : 0, [&](float left, float right, auto part) {
            quads.push_back({FlatRect(left, right, length + z, z - kApron), part, {color, color, color, color}});
        });
    }

    void BuildLaneColorQuads() { BuildLaneQuads(m_colorLayer, 1, 0, m_laneColor); }

    std::shared_ptr<const IGameInput> m_input;
    std::shared_ptr<const LaneMorphingDetail> m_morphing;
    std::shared_ptr<const GameFlags> m_flags;
    // m_colorLayer is copied from m_surface during construction, so m_surface must be declared
    // first.
    QuadLayer m_surface, m_colorLayer, m_shimmer, m_extra;
    std::vector<LaneLight> m_lights;
    std::shared_ptr<Graphics::Pseudo3d::Pseudo3dMask> m_mask;

    std::optional<LaneMorphingDetail> m_shape;  ///< that the quads were built for
    QZ2D::ColorF m_laneColor{};
    bool m_exJudgeBeams = false;
    bool m_effectsShown = false;
    bool m_lanesHidden = false;
};

}  // namespace

std::shared_ptr<IFieldView> MakeGameLaneView(const ScenePtr& scene, std::shared_ptr<const IGameInput> input,
                                             std::shared_ptr<const LaneMorphingDetail> morphing,
                                             std::shared_ptr<const GameFlags> flags) {
    return std::make_shared<GameLaneView>(*scene, std::move(input), std::move(morphing), std::move(flags));
}

}  // namespace Game

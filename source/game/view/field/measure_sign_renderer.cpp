/*
 * Turns the measure line events of each batch into quads and draws them at once. AddLine fills two
 * layers that share a picture, one for the lines and one for their glow, and Process then sends
 * the glow out up to twice, with different blending and priority. The split is read from shared
 * state for each line, and the render preset decides whether the first glow pass takes place.
 */
#include <algorithm>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/draw_event.h"
#include "game/view/field/field_views.h"
#include "game/view/field/lane_quads.h"
#include "game/view/field/layout.h"

namespace Game {
namespace {

using namespace Field;

constexpr char kPicture[] = "line_01_shou";
constexpr int kLinePriority = 39;
constexpr int kUnderGlowPriority = 40;
constexpr float kLineHalfWidth = 0.5f;
constexpr float kLineHeight = 0.008f;
constexpr float kGlowHalfWidth = 0.48f;
constexpr float kGlowOverlap = 0.0004f;
constexpr Graphics::TextureRect kGlowRect{0.1f, 0.7f, 0.5f, 0.8f};

/// Draws each bar line upright on the lane, with a flat glow before and behind it.
class MeasureSignRenderer final : public IFieldRenderer {
public:
    MeasureSignRenderer(GameSceneRenderer& scene, std::shared_ptr<const HiSpeedParams> hiSpeed,
                        std::shared_ptr<const LaneMorphingDetail> morphing)
        : m_hiSpeed(std::move(hiSpeed)),
          m_morphing(std::move(morphing)),
          m_lines(MakeQuadLayer(scene, kLanePackage, kPicture, kLinePriority)),
          m_glow(CopyQuadLayer(m_lines)) {
        m_lines.SetBlendMode(QZ2D::kBlendAdd);
    }

    void Process(const std::vector<DrawEvent>& events) override {
        for (const DrawEvent& event : events) {
            if (const auto* line = event.As<Event::DrawMeasureLine>(); line && !line->hidden)
                AddLine(line->z);
        }
        // Draw must leave the quads in place, because the same ones go out again with Flush below.
        // Blend mode and priority are set before both passes, since each pass leaves its own
        // values behind.
        if (!m_skipUnderGlow) {
            m_glow.SetBlendMode(QZ2D::kBlendLighten);
            m_glow.SetPriority(kUnderGlowPriority);
            m_glow.Draw();
        }
        m_glow.SetBlendMode(QZ2D::kBlendAdd);
        m_glow.SetPriority(kLinePriority);
        m_glow.Flush();
        m_lines.Flush();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* preset = event.As<Event::RenderPreset>())
                m_skipUnderGlow = preset->preset == kPlainRenderPreset;
        }
    }

private:
    float GetGlowDepth() const {
        // Up to a scroll speed of 100 the glow is 0.005 deep; at 1000 it is 0.035. There is no
        // upper limit.
        return std::max(0.0f, (m_hiSpeed->scrollSpeed - 100) * 0.0011111111f) * 0.03f + 0.005f;
    }

    void AddLine(float z) {
        ForEachLaneHalf(kLineHalfWidth, m_morphing->split, [&](float left, float right, Graphics::TextureRect part) {
            m_lines.EditQuads().push_back(
                {{{{left, kLineHeight, z}, {right, kLineHeight, z}, {left, 0, z}, {right, 0, z}}}, part});
        });
        const float depth = GetGlowDepth();
        // The second quad swaps its ends, so the glow is mirrored about the line. With z 0.5 and
        // depth 0.005 they run from 0.505 to 0.4996 and from 0.495 to 0.5004; the small overlap
        // leaves no seam. Both halves of the lane use the whole of kGlowRect.
        ForEachLaneHalf(kGlowHalfWidth, m_morphing->split, [&](float left, float right, Graphics::TextureRect) {
            m_glow.EditQuads().push_back({FlatRect(left, right, z + depth, z - kGlowOverlap), kGlowRect});
            m_glow.EditQuads().push_back({FlatRect(left, right, z - depth, z + kGlowOverlap), kGlowRect});
        });
    }

    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const LaneMorphingDetail> m_morphing;
    QuadLayer m_lines, m_glow;
    bool m_skipUnderGlow = false;
};

}  // namespace

std::shared_ptr<IFieldRenderer> MakeMeasureSignRenderer(const ScenePtr& scene,
                                                        std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                        std::shared_ptr<const LaneMorphingDetail> morphing) {
    return std::make_shared<MeasureSignRenderer>(*scene, std::move(hiSpeed), std::move(morphing));
}

}  // namespace Game

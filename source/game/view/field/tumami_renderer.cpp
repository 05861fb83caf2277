/*
 * Turns the lasers of a frame into textured quads on layers of the field's scene. The chart-event
 * Process keeps two settings, the glow and the knobs' colour rows; the draw-event Process reads
 * them as it sorts segments and heads into quad lists, then flushes the lists at its end. So a
 * change of glow or colour reaches only the quads added after it. Pictures are chosen by name when
 * a layer is made, which is why new colours rebuild the layers.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "game/core/events/draw_event.h"
#include "game/view/field/field_views.h"
#include "game/view/field/knob_colors.h"
#include "game/view/field/lane_quads.h"
#include "game/view/field/layout.h"
#include "platform/clock.h"

namespace Game {
namespace {

using namespace Field;
using Graphics::Corners;

constexpr int kLaserPriority = 31;
constexpr int kGlowingPriority = 32;
constexpr int kUnderPriority = 48;
// Takes in both laser priorities, 31 and 32, but not 48, so the shadow and the solid markers stay
// outside the range given to MaskToLane.
constexpr Graphics::Pseudo3d::PriorityRange kMaskedPriorities{20, 33};

constexpr float kHalfWidth = 0.0925f;
constexpr float kHeight = 0.01f;
constexpr float kMarkerLength = 0.1f;
constexpr float kRightSlamShift = -0.001f;
constexpr std::uint32_t kBlinkMs = 50;
constexpr Graphics::TextureRect kBodyRect{0, 0.4f, 1, 0.6f};
constexpr Graphics::TextureRect kMarkerRect{0, 0.1f, 1, 1};
constexpr QZ2D::ColorF kTint{1, 0.95f, 1, 1};
constexpr QZ2D::ColorF kGlowingTint{1, 0.75f, 1, 1};
constexpr QZ2D::ColorF kBlack{0, 0, 0, 1};

constexpr const char* kColorSets[kKnobColorCount] = {"notes_AD_00", "notes_AD_01", "notes_AD_02", "notes_AD_03"};
constexpr const char* kMarkerSuffixes[kSideCount] = {"_stL", "_stR"};

/// The half periods of red, green and blue, for the colours that cycle.
constexpr float kCycleMs[kSideCount][3] = {{900, 300, 600}, {300, 600, 900}};
// The furthest that red, green and blue swing either way. The first side's red reaches +0.3 at 450
// ms, is back at 0 at 900 and reaches -0.3 at 1350.
constexpr float kCycleDepth[3] = {0.3f, 0.4f, 0.5f};

// The order must match the list of bodies in MakeSide, and kBodyCount must stay last because it
// sizes the array.
enum Body { kLooping, kLit, kReleased, kBodyCount };

/// The pictures of one knob's lasers. The marker shows twice: as light on the lane, and solid underneath.
struct SideLayers {
    QuadLayer marker, markerUnder;
    std::array<QuadLayer, kBodyCount> bodies;
};

/// Draws the lasers: their stretches and slams, the markers before them, and a shadow under it all.
class TumamiRenderer final : public IFieldRenderer {
public:
    TumamiRenderer(ScenePtr scene, bool cycleColors) : m_scene(std::move(scene)), m_cycleColors(cycleColors) {}

    void Process(const std::vector<DrawEvent>& events) override {
        if (m_cycleColors)
            CycleColors();
        for (const DrawEvent& event : events) {
            if (const auto* segment = event.As<Event::DrawLaserSegment>())
                AddSegment(*segment);
            else if (const auto* head = event.As<Event::DrawLaserHead>(); head && IsSide(head->side))
                AddMarker(*head);
        }
        for (const Body body : {kLooping, kLit, kReleased})
            for (SideLayers& side : m_sides)
                side.bodies[body].Flush();
        for (SideLayers& side : m_sides) {
            side.marker.Flush();
            side.markerUnder.Flush();
        }
        m_shadow.Flush();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* glow = event.As<Event::HeldNoteEffect>()) {
                m_glowing = glow->enabled;
                ApplyGlow();
            } else if (const auto* colors = event.As<Event::KnobColors>()) {
                // The rows have to be stored before the rebuild, which reads them to name the
                // pictures.
                m_colors = ToRows(*colors);
                BuildLayers();
            }
        }
    }

private:
    // Row 1 with "_stL" gives "notes_AD_01_stL". A row indexes kColorSets directly, so it must be
    // below kKnobColorCount.
    std::string MakeKnobLayerName(int side, const char* suffix) const {
        return std::string(kColorSets[m_colors[side]]) + suffix;
    }

    QuadLayer MakeLayer(int side, const char* suffix, int priority, int blendMode) const {
        QuadLayer layer = MakeQuadLayer(*m_scene, kNotePackage, MakeKnobLayerName(side, suffix), priority);
        layer.SetPriority(priority);
        layer.SetBlendMode(blendMode);
        layer.SetMipmapFilter(true);
        return layer;
    }

    SideLayers MakeSide(int side) const {
        const auto light = [&](const char* suffix) { return MakeLayer(side, suffix, kLaserPriority, QZ2D::kBlendAdd); };
        return {light(kMarkerSuffixes[side]),
                MakeLayer(side, kMarkerSuffixes[side], kUnderPriority, QZ2D::kBlendNormal),
                {light("_h_lp"), light("_h_on"), light("_h_off")}};
    }

    // One layer serves both knobs. It borrows the right knob's released picture, so it too must be
    // made anew when the colours change.
    QuadLayer MakeShadow() const {
        QuadLayer shadow = MakeLayer(SideIndex(kSideRight), "_h_off", kUnderPriority, QZ2D::kBlendNormal);
        shadow.SetColor(kBlack);
        return shadow;
    }

    void BuildLayers() {
        m_sides = {MakeSide(0), MakeSide(1)};
        m_shadow = MakeShadow();
        // The new layers know nothing of a glow that is already on, so it is put on them again.
        ApplyGlow();
    }

    void ApplyGlow() {
        for (SideLayers& side : m_sides) {
            // Released bodies are left out: they keep priority 31 and no effect while the others
            // glow at 32.
            for (const Body body : {kLooping, kLit}) {
                side.bodies[body].SetEffectId(m_glowing ? Graphics::QuadEffect::Glow : Graphics::QuadEffect::None);
                side.bodies[body].SetPriority(m_glowing ? kGlowingPriority : kLaserPriority);
            }
        }
    }

    void CycleColors() {
        // A double, because a float can't hold each whole millisecond past 16,777,216, under five
        // hours, and the waves would start to step.
        const auto now = static_cast<double>(platform::GetTickMs());
        for (int side = 0; side < kSideCount; ++side) {
            const auto wave = [&](int part) {
                return static_cast<float>(std::sin(now * std::numbers::pi / kCycleMs[side][part])) * kCycleDepth[part];
            };
            const auto tint = [&](const QuadLayer& layer) {
                if (QZ2D::CLayerBase* content = layer.GetContent())
                    content->SetColorAdd(0, wave(0), wave(1), wave(2));
            };
            tint(m_sides[side].marker);
            for (const QuadLayer& body : m_sides[side].bodies)
                tint(body);
        }
    }

    void AddSegment(const Event::DrawLaserSegment& segment) {
        Body body = kLooping;
        // A laser not yet started loops and one let go shows as released. One that is held swaps
        // between lit and looping with the blink.
        if (segment.started)
            body = !segment.held ? kReleased : IsLitPhase(kBlinkMs) ? kLit : kLooping;
        const QZ2D::ColorF tint = m_glowing ? kGlowingTint : kTint;
        // The same quad goes to the body and to the shadow, so the two can't differ in shape.
        // Corners come as far pair, then near pair, each in the same sideways order, not as a
        // ring.
        const auto add = [&](const Corners& corners) {
            const Graphics::Pseudo3dQuad quad{corners, kBodyRect, {tint, tint, tint, tint}};
            m_sides[SideIndex(segment.side)].bodies[body].EditQuads().push_back(quad);
            m_shadow.EditQuads().push_back(quad);
        };

        const bool leftward = segment.x1 < segment.x0;
        const float shift = segment.offsetX + (segment.slam && !leftward ? kRightSlamShift : 0);
        const float y = segment.offsetY + kHeight;
        const auto near = [&](float x) { return Graphics::Vector4{x + shift, y, segment.z0}; };
        const auto far = [&](float x) { return Graphics::Vector4{x + shift, y, segment.z1}; };
        const float from = KnobToLaneX(segment.x0);
        const float to = KnobToLaneX(segment.x1);
        if (!segment.slam) {
            // The width is measured across the lane, so a slanted stretch is 0.185 wide at both
            // ends however far it leans.
            add({far(to - kHalfWidth), far(to + kHalfWidth), near(from - kHalfWidth), near(from + kHalfWidth)});
            return;
        }

        // Two mitred corners and the bar between them.
        const float exit = KnobToLaneX(segment.x2);
        // The sign mirrors one set of corners for both directions. Going right from 0 to 0.5 and
        // leaving at 0.5, w is -0.0925. The first corner is a triangle whose slanted edge runs
        // from far -0.0925 to near 0.0925, the second one's from far 0.4075 to near 0.5925. The
        // bar uses those same two edges, so the three pieces meet without a gap.
        const float w = leftward ? kHalfWidth : -kHalfWidth;
        add({far(from + w), far(from + w), near(from - w), near(from + w)});
        add({far(exit - w), far(exit + w), near(to - w), near(to - w)});
        add({far(exit + w), near(to - w), far(from + w), near(from - w)});
    }

    void AddMarker(const Event::DrawLaserHead& head) {
        const float x = KnobToLaneX(head.x) + head.offsetX;
        // The marker reaches from the head towards smaller z, at the same height above the lane as
        // the bodies.
        const Graphics::Pseudo3dQuad quad{
            FlatRect(x - kHalfWidth, x + kHalfWidth, head.z, head.z - kMarkerLength, head.offsetY + kHeight),
            kMarkerRect};
        SideLayers& side = m_sides[SideIndex(head.side)];
        side.marker.EditQuads().push_back(quad);
        side.markerUnder.EditQuads().push_back(quad);
    }

    ScenePtr m_scene;
    bool m_cycleColors;
    bool m_glowing = false;
    KnobColorRows m_colors = kDefaultKnobColors;
    // Members are set up in the order they are declared. MakeSide and MakeShadow read m_scene and
    // m_colors, so those two must stay above the layers.
    std::array<SideLayers, kSideCount> m_sides = {MakeSide(0), MakeSide(1)};
    QuadLayer m_shadow = MakeShadow();
    std::shared_ptr<Graphics::Pseudo3d::Pseudo3dMask> m_mask = MaskToLane(*m_scene, kMaskedPriorities);
};

}  // namespace

std::shared_ptr<IFieldRenderer> MakeTumamiRenderer(ScenePtr scene, bool cycleColors) {
    return std::make_shared<TumamiRenderer>(std::move(scene), cycleColors);
}

}  // namespace Game

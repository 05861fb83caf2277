/*
 * Sorts the chips and long notes of each batch into one quad layer per picture, then flushes the
 * layers in an order that settles what covers what. Positions come from the lane's centre and the
 * shared split, and sizes from the scroll speed and the camera tilt. A long note is put together
 * from a head, a body and, on the FX lanes, a tail, with the body's picture chosen by how the note
 * is being played. CalcChipLength gives the length that chips and heads start from.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/draw_event.h"
#include "game/core/events/play_events.h"
#include "game/view/field/field_views.h"
#include "game/view/field/lane_quads.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "platform/math/numbers.h"

namespace Game {
namespace {

using namespace Field;

constexpr int kFrontPriority = 35;
constexpr int kFxHeadPriority = 38;
constexpr int kFxBodyPriority = 43;

struct NoteShape {
    float chipHalfWidth;
    float longHalfWidth;
    float lengthFactor;
    std::uint32_t blinkMs;
};
// BT centres lie 0.178 apart, so chips 0.17 wide leave a narrow gap. FX chips, 0.355 wide on
// centres 0.352 apart, just overlap in the middle when the split is 0.
constexpr NoteShape kBtShape{0.085f, 0.07f, 0.5f, 75};
constexpr NoteShape kFxShape{0.1775f, 0.1775f, 0.6f, 50};

constexpr float kTailHalfLength = 0.001f;
constexpr Graphics::TextureRect kBodyRect{0, 0.4f, 1, 0.8f};

// Indexes m_btBodies and m_fxBodies, whose pictures must stand in this order; kBodyCount must stay
// last, as it gives their size.
enum Body { kWaiting, kHeldDim, kHeldLit, kReleased, kBodyCount };

/// Draws the chips and long notes of the BT and FX lanes.
class NoteRenderer final : public IFieldRenderer {
public:
    NoteRenderer(ScenePtr scene, std::shared_ptr<const HiSpeedParams> hiSpeed,
                 std::shared_ptr<const LaneMorphingDetail> morphing)
        : m_scene(std::move(scene)), m_hiSpeed(std::move(hiSpeed)), m_morphing(std::move(morphing)) {}

    void Process(const std::vector<DrawEvent>& events) override {
        for (const DrawEvent& event : events) {
            if (const auto* chip = event.As<Event::DrawChip>(); chip && HasCenter(chip->lane))
                AddChip(*chip);
            else if (const auto* note = event.As<Event::DrawLongNote>(); note && HasCenter(note->lane))
                AddLongNote(*note);
        }

        // Within one priority, what is handed over later lies on top.
        for (QuadLayer& body : m_btBodies)
            body.Flush();
        // The BT chips come after the FX chips and so lie on top of them, and heads and chips come
        // after the BT bodies. m_fxHead has a priority of its own.
        for (QuadLayer* layer : {&m_btHead, &m_fxChip, &m_fxSoundChip, &m_fxHead, &m_btChip, &m_btChipOnFx})
            layer->Flush();
        for (QuadLayer& body : m_fxBodies)
            body.Flush();
        // Shares its priority with the FX bodies, so it must follow them to lie on their ends.
        m_fxTail.Flush();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* glow = event.As<Event::HeldNoteEffect>()) {
                // Only the held BT bodies change; the FX bodies keep their effect.
                for (const Body held : {kHeldDim, kHeldLit})
                    m_btBodies[held].SetEffectId(glow->enabled ? Graphics::QuadEffect::Glow
                                                               : Graphics::QuadEffect::None);
            } else if (const auto* preset = event.As<Event::RenderPreset>()) {
                m_longChips = preset->preset == kPlainRenderPreset;
            }
        }
    }

private:
    // NoteCenter indexes kNoteCenters without a check, so events with other lanes must be dropped
    // before it is called.
    static bool HasCenter(std::int32_t lane) { return InRange<std::int32_t>(lane, 0, kNoteCenters.size()); }

    QuadLayer Picture(std::string_view name, int priority = kFrontPriority) const {
        return MakeQuadLayer(*m_scene, kNotePackage, name, priority);
    }

    /// Chips grow with the speed, so that they stay in the eye for long enough.
    float HalfLength(const NoteShape& shape, float z) const {
        // The factor is 1 up to a speed of 100, 2 at 1100, and stays at 3 from 2100 on. A BT chip
        // at z 0 and speed 100 thus gets a half length of 0.008 * 0.5 = 0.004.
        const float speedFactor = 1 + std::clamp((m_hiSpeed->scrollSpeed - 100) * 0.0009999999f, 0.0f, 2.0f);
        return CalcChipLength(z, m_scene->GetWorld().GetCameraTilt(), m_longChips) * shape.lengthFactor * speedFactor;
    }

    void AddChip(const Event::DrawChip& chip) {
        const bool fx = IsFxLane(chip.lane);
        const NoteShape& shape = fx ? kFxShape : kBtShape;
        const float x = NoteCenter(chip.lane, m_morphing->split) + chip.offsetX;
        const float half = HalfLength(shape, chip.z);
        const QZ2D::ColorF color = QZ2D::MakeColorFromARGB(chip.color);

        // FX chips are told apart by their sound, BT chips by whether they lie on an FX note.
        QuadLayer& layer = fx ? (chip.hasSound ? m_fxSoundChip : m_fxChip) : (chip.onFx ? m_btChipOnFx : m_btChip);
        layer.EditQuads().push_back({.corners = FlatRect(x - shape.chipHalfWidth, x + shape.chipHalfWidth,
                                                         chip.z + half, chip.z - half, chip.offsetY),
                                     .colors = {color, color, color, color}});
    }

    void AddLongNote(const Event::DrawLongNote& note) {
        const bool fx = IsFxLane(note.lane);
        const NoteShape& shape = fx ? kFxShape : kBtShape;
        const float x = NoteCenter(note.lane, m_morphing->split) + note.offsetX;
        const auto add = [&](QuadLayer& layer, float top, float bottom, const Graphics::TextureRect& part = {}) {
            layer.EditQuads().push_back(
                {FlatRect(x - shape.longHalfWidth, x + shape.longHalfWidth, top, bottom, note.offsetY), part});
        };

        // The head is sized like a chip at headZ, while the body runs exactly from headZ to tailZ.
        const float half = HalfLength(shape, note.headZ);
        add(fx ? m_fxHead : m_btHead, note.headZ + half, note.headZ - half);
        if (fx)
            add(m_fxTail, note.tailZ + kTailHalfLength, note.tailZ - kTailHalfLength);

        Body body = kWaiting;
        // A note that has not started counts as waiting whatever its held flag says. While it is
        // held, the body switches between lit and dim at the pace of blinkMs.
        if (note.started)
            body = !note.held ? kReleased : IsLitPhase(shape.blinkMs) ? kHeldLit : kHeldDim;
        add((fx ? m_fxBodies : m_btBodies)[body], note.tailZ, note.headZ, kBodyRect);
    }

    // The layers below are made by Picture, which reads m_scene, so m_scene must stay declared
    // before them.
    ScenePtr m_scene;
    std::shared_ptr<const HiSpeedParams> m_hiSpeed;
    std::shared_ptr<const LaneMorphingDetail> m_morphing;
    bool m_longChips = false;

    QuadLayer m_btChip = Picture("notes_BT_chip");
    QuadLayer m_btChipOnFx = Picture("notes_BT_onFX");
    QuadLayer m_fxChip = Picture("notes_FX_chip");
    QuadLayer m_fxSoundChip = Picture("notes_FX_sound");
    std::array<QuadLayer, kBodyCount> m_btBodies = {Picture("notes_BT_long_onlp"), Picture("notes_BT_long_lp"),
                                                    Picture("notes_BT_long_onlp"), Picture("notes_BT_long_offlp")};
    QuadLayer m_btHead = Picture("notes_BT_long_st");
    std::array<QuadLayer, kBodyCount> m_fxBodies = {
        Picture("notes_FX_long_lp", kFxBodyPriority), Picture("notes_FX_long_lp", kFxBodyPriority),
        Picture("notes_FX_long_onlp", kFxBodyPriority), Picture("notes_FX_long_offlp", kFxBodyPriority)};
    QuadLayer m_fxHead = Picture("notes_FX_long_st", kFxHeadPriority);
    QuadLayer m_fxTail = Picture("notes_FX_long_end", kFxBodyPriority);
};

}  // namespace

float CalcChipLength(float z, float cameraTilt, bool longChips) {
    constexpr int kQuadrant = 90;
    constexpr float kGrowth = 1.08f, kFlattestAngle = 0.01f;
    constexpr float kBaseLength = 0.008f, kLongBaseLength = 0.012f;

    // Folds the tilt to its distance from the nearest multiple of 180 degrees: 30 stays 30, while
    // 120 gives 30 from fmod, lies in an odd quadrant and becomes 60. A negative tilt folds the
    // same way.
    float angle = std::fmod(std::abs(cameraTilt), float{kQuadrant});
    if (static_cast<int>(cameraTilt) / kQuadrant % 2 != 0)
        angle = kQuadrant - angle;
    // The floor on the angle keeps the division finite at a tilt of 0. At tilt 30 and z 0.5 the
    // sum is 0.866 * 1.08 / 30 * 0.5 + 0.008, about 0.024; at z 0 only the base length is left.
    return std::cos(cameraTilt * Graphics::kRadiansPerDegree) * (kGrowth / std::max(angle, kFlattestAngle)) * z +
           (longChips ? kLongBaseLength : kBaseLength);
}

std::shared_ptr<IFieldRenderer> MakeNoteRenderer(ScenePtr scene, std::shared_ptr<const HiSpeedParams> hiSpeed,
                                                 std::shared_ptr<const LaneMorphingDetail> morphing) {
    return std::make_shared<NoteRenderer>(std::move(scene), std::move(hiSpeed), std::move(morphing));
}

}  // namespace Game

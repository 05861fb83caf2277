/*
 * Shows a cursor for each knob on the judgement line, and a critical effect with it while the knob
 * is on its laser. Update hides everything, and each DrawKnobCursor event processed after it shows
 * one side again, so a side without an event in a frame stays hidden. Show projects the knob's
 * position to the screen and turns its distance from the middle into a frame of the cursor's
 * offset clip. KnobColors events rebuild all layers with other art.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "game/core/context_records.h"
#include "game/core/events/draw_event.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/knob_colors.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "qz2d/layers/layer_utility.h"

namespace Game {
namespace {

using namespace Field;

// Slashes lead from a clip to one nested in it; both rows must fit the clips inside their own
// cursor symbol.
struct SideNames {
    const char* cursor;
    const char* offsetClip;
    const char* colorClip;
    const char* effectClip;
    const char* effect;
    const char* colorEffectClip;
    const char* critical;
};
constexpr SideNames kNames[kSideCount] = {
    {"vol_cursor_wlx_360", "cursor_lz_usr", "cursor_lz_usr/cursor_color_usr", "cursor_lz_usr/ef_c_l_usr", "ef_vol_l",
     "cursor_lz_usr/ef_c_l_usr/ef_cursor_l_usr", "ef_vol_cri_l"},
    {"vol_cursor_wrx_360", "cursor_rz_usr", "cursor_rz_usr/cursor_color_usr", "cursor_rz_usr/ef_c_l_usr", "ef_vol_r",
     "cursor_rz_usr/ef_c_l_usr/ef_cursor_r_usr", "ef_vol_cri_r"},
};
constexpr const char* kColorNames[kKnobColorCount] = {"blue", "red", "green", "yellow"};

constexpr int kFullTurn = 360;
constexpr double kLastOffsetFrame = 360;
constexpr float kOffsetGain = 1.1f;

/// The cursor's timeline has a frame for each degree that it may be seen from.
std::uint32_t GetViewingFrame(float cameraTilt) {
    // A tilt of 30 gives frame 60; a tilt of 100 gives -10, which wraps to 350. The last remainder
    // is for a tiny negative angle, which rounds to exactly 360 once the turn is added and must
    // become frame 0.
    const float angle = std::fmod(90 - cameraTilt, float{kFullTurn});
    return static_cast<std::uint32_t>(angle < 0 ? angle + kFullTurn : angle) % kFullTurn;
}

/// The two knob cursors on the judgement line. A cursor's layer stays on the middle of the line, and the frame of its
/// offset clip moves it along; only beyond the layer's edges does the layer move too.
class TumamiCursorView final : public IFieldView {
public:
    TumamiCursorView(ScenePtr scene, FieldAngles angles, QZ2D::Priority cursorPriority, QZ2D::Priority criticalPriority)
        : m_scene(std::move(scene)),
          m_angles(std::move(angles)),
          m_cursorPriority(cursorPriority),
          m_criticalPriority(criticalPriority) {
        Rebuild(kDefaultKnobColors);
    }

    // Has to come before the frame's draw events, or it would hide the cursors that they have just
    // shown.
    void Update() override { Hide(); }

    void Process(const std::vector<DrawEvent>& events) override {
        for (const DrawEvent& event : events) {
            if (const auto* cursor = event.As<Event::DrawKnobCursor>())
                Show(*cursor);
        }
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* colors = event.As<Event::KnobColors>())
                Rebuild(ToRows(*colors));
        }
    }

private:
    void Rebuild(const KnobColorRows& colors) {
        for (int side = 0; side < kSideCount; ++side) {
            const SideNames& names = kNames[side];
            const std::string color = kColorNames[colors[side]];

            m_cursors[side] = MakeLayer(kEffectPackage, names.cursor, m_cursorPriority);
            QZ2D::CLayer& cursor = *m_cursors[side];
            // The order matters: the path of colorEffectClip leads through effectClip, so the
            // outer symbol is put in place before the coloured one is set inside it.
            GraphicUtility::SetClipSymbol(&cursor, names.effectClip, kEffectPackage, names.effect);
            cursor.SetEffectFilter(QZ2D::kSmoothFilter);
            cursor.SetClipTexture(names.colorClip, "cursor_color_" + color);
            GraphicUtility::SetClipSymbol(&cursor, names.colorEffectClip, kEffectPackage, "ef_cursor_" + color);

            m_criticals[side] = MakeLayer(kEffectPackage, names.critical, m_criticalPriority, kPlainLayerMode);
            m_criticals[side]->SetEffectFilter(QZ2D::kSmoothFilter);
        }
        // New layers must not appear until an event asks for them.
        Hide();
    }

    void Hide() {
        for (int side = 0; side < kSideCount; ++side) {
            m_cursors[side]->SetVisible(false);
            m_criticals[side]->SetVisible(false);
        }
    }

    void Show(const Event::DrawKnobCursor& knob) {
        const int side = SideIndex(knob.side);
        QZ2D::CLayer& cursor = *m_cursors[side];
        const auto width = static_cast<float>(cursor.GetWidth());
        const auto middle = m_scene->ProjectJudgePoint(0);
        const auto point = m_scene->ProjectJudgePoint(KnobToLaneX(knob.position, knob.widthScale));
        // Leaves the side hidden, as Update has left it, if either point cannot be projected. A
        // width of 0 would be divided by below.
        if (!middle || !point || width == 0)
            return;

        // The ratio grows towards the left.
        const float distance = std::hypot(point->x - middle->x, point->y - middle->y);
        // The distance has no sign, so the side of the middle comes from the knob's position. With
        // a width of 440 and a distance of 100, a knob on the left gives (110 + 220) / 440 = 0.75
        // and one on the right 0.25; a knob in the middle gives 0.5.
        const float ratio = (distance * (knob.position < 0.5f ? kOffsetGain : -kOffsetGain) + width * 0.5f) / width;
        const float within = std::clamp(ratio, 0.0f, 1.0f);
        const float radians = GetFieldRadians(*m_angles.screen, m_angles.effect->angle);

        cursor.SetVisible(true);
        cursor.SetFrame(GetViewingFrame(m_scene->GetWorld().GetCameraTilt()), /*withChildren=*/false, /*play=*/false);
        // A ratio of 0.75 picks frame 270 and 0.25 picks frame 90.
        cursor.SetClipFrame(kNames[side].offsetClip, static_cast<std::uint32_t>(within * kLastOffsetFrame), false);
        cursor.SetClipVisible(kNames[side].effectClip, knob.onLaser);
        // What the clip cannot show moves the layer. With a width of 440 and a distance of 240 to
        // the left, the ratio is 1.1: the clip stays at frame 360 and the remaining 0.1 becomes a
        // shift of about 44 pixels. Within the edges the shift is 0.
        PlaceCentered(cursor, *middle, radians, (ratio - within) * width);

        m_criticals[side]->SetVisible(knob.onLaser);
        // This layer has no offset clip, so it is placed on the knob's own point and not on the
        // middle.
        PlaceCentered(*m_criticals[side], *point, radians);
    }

    ScenePtr m_scene;
    FieldAngles m_angles;
    QZ2D::Priority m_cursorPriority, m_criticalPriority;
    // Indexed by side, and never null once the constructor has run Rebuild.
    std::array<SharedLayer, kSideCount> m_cursors, m_criticals;
};

}  // namespace

std::shared_ptr<IFieldView> MakeTumamiCursorView(ScenePtr scene, FieldAngles angles, QZ2D::Priority cursorPriority,
                                                 QZ2D::Priority criticalPriority) {
    return std::make_shared<TumamiCursorView>(std::move(scene), std::move(angles), cursorPriority, criticalPriority);
}

}  // namespace Game

/*
 * Shows a sign at the left or right when a LaserNotice event announces that side's knob. Process
 * starts the side's timer and layer, and Update advances the timers by the measured frame time and
 * sends a sign to its leaving animation once its timer says so. KnobColors events replace both
 * layers.
 */
#include <array>

#include "framework/frame_time.h"
#include "game/core/events/chart_events.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/knob_colors.h"
#include "game/view/field/layout.h"
#include "qz2d/layers/layer_utility.h"

namespace Game {
namespace {

using namespace Field;

constexpr const char* kSymbols[kSideCount] = {"vol_left_notice", "vol_right_notice"};
constexpr const char* kBorders[kKnobColorCount] = {"hub_ad_blue", "hub_ad_red", "hub_ad_green", "hub_ad_yellow"};

/// The sign at either side of the field that its knob is about to be needed.
class GameTumamiNotifyView final : public IChartListener {
public:
    explicit GameTumamiNotifyView(QZ2D::Priority priority) : m_priority(priority) { Build(kDefaultKnobColors); }

    void Update() override {
        for (int side = 0; side < kSideCount; ++side) {
            // Both sides use the same label, though their symbols differ.
            if (m_timers[side].Advance(framework::GetMeasuredFrameSeconds()))
                EnterLabel(*m_layers[side], "shiji_r_out");
        }
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* notice = event.As<Event::LaserNotice>(); notice && IsSide(notice->side)) {
                // The timer decides: if its Start declines, the layer is not started again and
                // whatever it is playing goes on.
                if (const int side = SideIndex(notice->side); m_timers[side].Start(notice->duration))
                    GraphicUtility::StartLayer(m_layers[side].get());
            } else if (const auto* colors = event.As<Event::KnobColors>()) {
                Build(ToRows(*colors));
            }
        }
    }

private:
    // Makes new idle layers, since the border's colour is a texture put into the symbol's clip.
    // The timers are left alone.
    void Build(const KnobColorRows& colors) {
        for (int side = 0; side < kSideCount; ++side) {
            m_layers[side] = MakeIdleLayer(kHudPackage, kSymbols[side], m_priority);
            m_layers[side]->SetClipTexture("shiji_left_waku_usr", kBorders[colors[side]]);
        }
    }

    // Kept for Build, which needs it again at each change of colour.
    QZ2D::Priority m_priority;
    std::array<NoticeTimer, kSideCount> m_timers;
    std::array<SharedLayer, kSideCount> m_layers;
};

}  // namespace

std::shared_ptr<IChartListener> MakeGameTumamiNotifyView(QZ2D::Priority priority) {
    return std::make_shared<GameTumamiNotifyView>(priority);
}

}  // namespace Game

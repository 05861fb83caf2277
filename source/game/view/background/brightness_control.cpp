/*
 * Dims the background by moving a level towards the target that the latest mask event set, and by
 * showing the gap to full brightness as the overlay's opacity. Events change only the target; the
 * level moves in Update, by a step that depends on the measured frame time. Both start at full, so
 * the overlay is clear at first.
 */
#include "game/view/background/brightness_control.h"

#include <chrono>
#include <vector>

#include "framework/frame_time.h"
#include "game/core/events/play_events.h"
#include "platform/math/approach.h"
#include "qz2d/layers/plain_sprite.h"

namespace Game {
namespace {

constexpr QZ2D::Priority kOverlayPriority = 56;
constexpr QZ2D::Size kScreenSize{1080, 1920};
constexpr gfx::Color kBlack = 0xFF000000;
// Levels are whole numbers, so near the target a mere share of the distance could round to 0 and
// stop short.
constexpr int kLeastStep = 10;

class BrightnessControl final : public IChartListener {
public:
    BrightnessControl() : m_overlay(kBlack, kScreenSize, kOverlayPriority) { ShowLevel(); }

    void Update() override {
        if (m_level != m_target)
            m_level = StepBrightness(
                m_level, m_target,
                std::chrono::duration_cast<std::chrono::nanoseconds>(framework::GetMeasuredFrameDelta()).count());
        ShowLevel();
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events)
            if (const auto* mask = event.As<Event::BackgroundMask>())
                m_target = GetBrightnessLevel(static_cast<std::uint32_t>(mask->type));
    }

private:
    void ShowLevel() {
        // Level 12700 gives 12800 / 25500, an opacity of about 0.5. The cast keeps this from being
        // an integer division.
        m_overlay.Sprite().SetColorMul(static_cast<float>(kFullBrightness - m_level) / kFullBrightness, 1, 1, 1);
    }

    QZ2D::CPlainSprite m_overlay;
    int m_level = kFullBrightness;
    int m_target = kFullBrightness;
};

}  // namespace

int GetBrightnessLevel(std::uint32_t option) {
    constexpr int kLevels[] = {25500, 19100, 12700};
    return option < std::size(kLevels) ? kLevels[option] : kFullBrightness;
}

int StepBrightness(int level, int target, std::int64_t frameNanoseconds) {
    return platform::StepTowards(level, target, frameNanoseconds, kLeastStep);
}

std::shared_ptr<IChartListener> MakeBrightnessControl() {
    return std::make_shared<BrightnessControl>();
}

}  // namespace Game

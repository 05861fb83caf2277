#include "game/view/background/brightness_control.h"

#include <chrono>
#include <cstddef>
#include <vector>

#include "framework/frame_time.h"
#include "game/core/events/play_events.h"
#include "host/gfx/texture.h"
#include "platform/math/approach.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/textures/vem_texture.h"

namespace Game {
namespace {

constexpr QZ2D::Priority kOverlayPriority = 56;
constexpr int kWidth = 1080, kHeight = 1920;
/// The black picture, stretched over the screen: all its texels are alike, so a few are as good as a screen of them.
constexpr int kPictureSide = 8;
constexpr std::size_t kTexelBytes = 4;
constexpr int kLeastStep = 10;

class BrightnessControl final : public IChartListener {
public:
    BrightnessControl() : m_texture(MakeBlackPicture()) {
        m_overlay.CreateFromBitmapInfo(m_texture->GetBitmapInfo(), kOverlayPriority);
        m_overlay.SetScale(static_cast<float>(kWidth) / kPictureSide, static_cast<float>(kHeight) / kPictureSide);
        ShowLevel();
    }

    ~BrightnessControl() override { m_overlay.Destroy(); }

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
    static qz2d::VemTexturePtr MakeBlackPicture() {
        gfx::TexturePtr picture = gfx::Texture::Create({kPictureSide, kPictureSide, gfx::Format::X8R8G8B8});
        if (picture) {
            const std::vector<std::byte> black(kPictureSide * kPictureSide * kTexelBytes);
            picture->Write(picture->Bounds(), black);
        }
        return MakeVemTextureEx(std::move(picture));
    }

    void ShowLevel() {
        m_overlay.SetColorMul(static_cast<float>(kFullBrightness - m_level) / kFullBrightness, 1, 1, 1);
    }

    qz2d::VemTexturePtr m_texture;
    QZ2D::CSprite m_overlay;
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

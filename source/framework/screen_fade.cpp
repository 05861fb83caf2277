#include "framework/screen_fade.h"

#include "platform/screen.h"

namespace {

constexpr QZ2D::Priority kPriority = 24;
constexpr int kBoxCapacity = 3;

}  // namespace

void ScreenFade::Reset() {
    m_timeline = {};
    m_box.Create(kPriority, kBoxCapacity);
    Draw({});
}

void ScreenFade::Start(platform::FadeMode mode, double seconds) {
    m_timeline.Start(mode, seconds);
    if (m_timeline.IsFadingIn())
        Update();
}

void ScreenFade::Update() {
    if (m_timeline.GetMode() != platform::FadeMode::None)
        Draw(m_timeline.GetColor());
}

void ScreenFade::Draw(const platform::FadeColor& color) {
    m_box.Clear();
    if (color.alpha > 0.0f) {
        m_box.AddBox(0, 0, platform::kMainScreenWidth, platform::kMainScreenHeight,
                     QZ2D::MakeColorF(color.red, color.green, color.blue, color.alpha));
    }
    m_box.Commit();
}

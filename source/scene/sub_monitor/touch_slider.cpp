#include "scene/sub_monitor/touch_slider.h"

#include <algorithm>
#include <utility>

#include "scene/sub_monitor/layer_component.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr std::size_t kSliderTouches = 1;
constexpr int kTickSound = 7;
constexpr int kTickRestartMs = 30;

int Round(float value) {
    return static_cast<int>(value + 0.5f);
}

}  // namespace

namespace scene {

void PlaySliderTick(const CTouchManager& slider) {
    const CTouchManager::State state = slider.GetState();
    if (state < CTouchManager::State::Touched || state > CTouchManager::State::HeldOutside)
        return;
    if (CtrlSound::IsPlaying(Sound::Bank::Short, kTickSound) &&
        CtrlSound::GetPositionMs(Sound::Bank::Short, kTickSound) < kTickRestartMs)
        return;
    PlaySubMonitorSound(Sound::Bank::Short, kTickSound);
}

std::uint32_t GetRangeFrame(const QZ2D::CMovieClip& clip, int value, CMCTouchSlider::Range range, bool limit) {
    const auto low = static_cast<std::int64_t>(clip.GetLabelFrame("min"));
    const auto high = static_cast<std::int64_t>(clip.GetLabelFrame("max"));
    const std::int64_t span = range.maximum - range.minimum;
    std::int64_t frame = low + (span == 0 ? 0 : (value - range.minimum) * (high - low) / span);
    if (limit)
        frame = std::clamp(frame, std::min(low, high), std::max(low, high));
    return static_cast<std::uint32_t>(std::max<std::int64_t>(frame, 0));
}

}  // namespace scene

CMCTouchSlider::CMCTouchSlider(const QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view barPath,
                               Axis axis, Range range, int value, int lowInset, int highInset, ChangeFunction onChange)
    : CMCManager(layer, clipPath),
      CTouchManager(std::make_shared<CTouchAreaMC>(layer, clipPath), kSliderTouches),
      m_axis(axis),
      m_range(range),
      m_value(value),
      m_lowInset(lowInset),
      m_highInset(highInset),
      m_onChange(std::move(onChange)),
      m_barPath(barPath) {}

bool CMCTouchSlider::IsHeld() const {
    const State state = GetState();
    return state >= State::Touched && state <= State::HeldOutside;
}

int CMCTouchSlider::ValueAt(int position) const {
    const QZ2D::Bounds box = GetMovieClip().GetScreenBounds();
    const int start = m_axis == Axis::Vertical ? Round(box.bottom + m_lowInset) : Round(box.left + m_lowInset);
    const int end = m_axis == Axis::Vertical ? Round(box.top + m_highInset) : Round(box.right + m_highInset);
    const int span = m_range.maximum - m_range.minimum;
    const int value = m_range.minimum + (end == start ? 0 : (position - start) * span / (end - start));
    return value > m_range.maximum ? m_range.maximum : std::max(value, m_range.minimum);
}

void CMCTouchSlider::Update() {
    CTouchManager::Update();
    const ui::TouchPtr& touch = GetHeldTouch();
    if (!touch || !GetMovieClip().IsBound())
        return;
    const int value = ValueAt(m_axis == Axis::Vertical ? touch->GetY() : touch->GetX());
    if (value == m_value)
        return;
    m_value = value;
    UpdateBar();
    NotifyChange();
}

void CMCTouchSlider::SetRange(Range range) {
    m_range = range;
}

void CMCTouchSlider::SetValue(int value) {
    m_value = value > m_range.maximum ? m_range.maximum : std::max(value, m_range.minimum);
}

void CMCTouchSlider::UpdateBar() const {
    const QZ2D::CLayerBase* layer = GetLayer();
    QZ2D::CMovieClip* bar = layer ? layer->GetMovieClip(m_barPath.empty() ? GetClipPath() : m_barPath) : nullptr;
    if (bar)
        bar->SetFrame(scene::GetRangeFrame(*bar, m_value, m_range, true), false, false);
}

void CMCTouchSlider::NotifyChange() {
    if (m_onChange)
        m_onChange(*this);
}

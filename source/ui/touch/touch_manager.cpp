/*
 * Turns the fingers that come down inside an area into one press, whose state moves on once per
 * Update. An update first brings the list of tracked touches in line with the device's, then
 * either waits for a press or follows the one that runs. The area is asked where a finger is, both
 * to let it in and to tell inside from outside afterwards.
 */
#include "ui/touch/touch_manager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"

namespace {

// Compares ids and not pointers, so a touch is known again even in another object.
bool Contains(const auto& touches, const ui::TouchPtr& touch) {
    return std::any_of(touches.begin(), touches.end(),
                       [&](const auto& other) { return other->GetId() == touch->GetId(); });
}

}  // namespace

bool CTouchAreaMC::HitTest(const ui::TouchPtr& touch) const {
    const QZ2D::CMovieClip clip = m_clip.GetMovieClip();
    if (!clip.IsBound())
        return false;
    // Adds a half and cuts off: 10.4 gives 10 and 10.5 gives 11.
    const auto round = [](float value) { return static_cast<int>(value + 0.5f); };
    const QZ2D::Bounds box = clip.GetScreenBounds();
    return touch->IsInRect(round(box.left), round(box.top), round(box.right - box.left), round(box.bottom - box.top));
}

bool CTouchAreaCircle::HitTest(const ui::TouchPtr& touch) const {
    const std::int64_t dx = touch->GetX() - m_x;
    const std::int64_t dy = touch->GetY() - m_y;
    // Squared in 64 bits, since a radius of 50000 would already overflow an int. With radius 5, an
    // offset of 3 and 4 gives 25 < 25, so the rim is outside.
    return dx * dx + dy * dy < std::int64_t{m_radius} * m_radius;
}

CTouchManager::CTouchManager(std::shared_ptr<const CTouchArea> area, std::size_t maxTouches)
    : m_area(std::move(area)), m_maxTouches(maxTouches) {}

void CTouchManager::Update() {
    m_previousState = m_state;
    TrackTouches();
    // A released state has had its one update, so a new press may follow it at once, without an
    // idle update between.
    if (m_state == State::Idle || m_state >= State::ReleasedInside)
        AwaitPress();
    else
        m_state = FollowPress();
    // Touched counts 0, and each later update of the press adds one, the release included: touch,
    // two updates held and release give 0, 1, 2, 3.
    m_pressFrames = m_state >= State::HeldInside ? m_pressFrames + 1 : 0;
}

void CTouchManager::SetEnabled(bool enabled) {
    if (!enabled)
        Reset();
    m_enabled = enabled;
}

// Leaves m_previousState alone; the next Update overwrites it with Idle.
void CTouchManager::Reset() {
    m_pressFrames = 0;
    m_touches.clear();
    m_heldTouch.reset();
    m_state = State::Idle;
}

void CTouchManager::TrackTouches() {
    const auto current = IO::GetDeviceHub().GetTouchManager().LockTouches();
    std::erase_if(m_touches, [&](const ui::TouchPtr& touch) { return !Contains(current, touch); });
    for (const ui::TouchPtr& touch : current) {
        // Only a touch that has just begun gets in, which is why sliding onto the area presses
        // nothing. Further fingers may join a running press up to the limit.
        if (m_enabled && touch->IsTriggered() && m_touches.size() < m_maxTouches && m_area->IsValid() &&
            m_area->HitTest(touch) && !Contains(m_touches, touch))
            m_touches.push_back(touch);
    }
}

void CTouchManager::AwaitPress() {
    const auto first = std::ranges::find_if(m_touches, [](const ui::TouchPtr& touch) { return touch->IsTriggered(); });
    if (first != m_touches.end()) {
        m_state = State::Touched;
        m_heldTouch = *first;
    } else if (m_state != State::Idle) {
        // Ends the released state and forgets its touches.
        Reset();
    }
}

CTouchManager::State CTouchManager::FollowPress() const {
    // The press lasts while any tracked finger is down. Only fingers in that same condition decide
    // the place: one lifted inside and one held outside give HeldOutside. If the touches have
    // vanished from the device's list, both tests fail and the result is ReleasedOutside.
    const bool held = std::ranges::any_of(m_touches, [](const ui::TouchPtr& touch) { return touch->IsPressed(); });
    const bool inside = std::ranges::any_of(
        m_touches, [&](const ui::TouchPtr& touch) { return touch->IsPressed() == held && m_area->HitTest(touch); });
    if (held)
        return inside ? State::HeldInside : State::HeldOutside;
    return inside ? State::ReleasedInside : State::ReleasedOutside;
}

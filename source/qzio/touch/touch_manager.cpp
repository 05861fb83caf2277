/*
 * Turns the touch and mouse messages of registered windows into touches that change once per
 * update. HandleWindowMessage reduces a message to an event with positions as fractions of the
 * window, and queues it under the mutex. Update takes the queue, applies the events to the active
 * touches by the finger's raw id, and rebuilds the lists of current and of newly pressed touches.
 * The Find and Collect methods search the newly pressed ones, so they answer for the latest
 * Update.
 */
#include "qzio/touch/touch_manager.h"

#include <algorithm>
#include <iterator>

#include "host/display/window.h"

namespace qzio::native::Windows::TouchPanel {
namespace {

using display::MessageType;

// The mouse acts as one more finger under this raw id.
constexpr int kMouseId = -1;
constexpr std::size_t kReservedEvents = 1024;

// Copies the shared pointers, so a touch that a caller keeps stays alive after Update has dropped
// it.
template <class Predicate>
TouchList Collect(const TouchList& touches, Predicate matches) {
    TouchList found;
    std::ranges::copy_if(touches, std::back_inserter(found), [&](const auto& touch) { return matches(*touch); });
    return found;
}

// First in the order of the active touches, not the nearest or the oldest; null when there is
// none.
std::shared_ptr<Touch> First(const TouchList& touches) {
    return touches.empty() ? nullptr : touches.front();
}

}  // namespace

CWindowsTouchManager::CWindowsTouchManager() {
    // Room in advance keeps the push under the lock from allocating in ordinary use; the other two
    // trade their storage in Update, so both get it.
    m_pending.reserve(kReservedEvents);
    m_taken.reserve(kReservedEvents);
    m_held.reserve(kReservedEvents);
}

void CWindowsTouchManager::RegisterWindow(const display::Window& window, int rotation, bool mouseAllowed) {
    // The window's address is the key. Registering it again replaces the entry, and with it a
    // mouse setting that a touch had switched off.
    m_windows[&window] = {rotation, mouseAllowed};
}

void CWindowsTouchManager::HandleWindowMessage(const display::Window& window, const display::Message& message) {
    const auto found = m_windows.find(&window);
    if (found == m_windows.end())
        return;
    WindowEntry& entry = found->second;
    // Windows also sends mouse messages made from touches, which would count as a second finger.
    // The first touch therefore shuts the mouse out for this window.
    if (message.type == MessageType::Touch)
        entry.mouseAllowed = false;

    const auto phase = FindPhase(message, entry.mouseAllowed);
    if (const auto event = phase ? MakeTouchEvent(window, entry.rotation, message, *phase) : std::nullopt) {
        const std::scoped_lock lock(m_mutex);
        m_pending.push_back(*event);
    }
}

auto CWindowsTouchManager::FindPhase(const display::Message& message, bool mouseAllowed) -> std::optional<Phase> {
    if (message.type == MessageType::Touch) {
        if (message.phase == display::TouchPhase::Down)
            return Phase::Down;
        // Whatever is neither Down nor Up counts as a move.
        return message.phase == display::TouchPhase::Up ? Phase::Up : Phase::Move;
    }
    if (!mouseAllowed)
        return std::nullopt;
    // The second press of a double click comes as its own message in place of a button down, and
    // would be lost without this test.
    if (message.type == MessageType::LeftButtonDown || message.type == MessageType::LeftButtonDoubleClick)
        return Phase::Down;
    if (message.type == MessageType::MouseMove && (message.keyState & display::kLeftButtonHeld))
        return Phase::Move;
    if (message.type == MessageType::LeftButtonUp)
        return Phase::Up;
    return std::nullopt;
}

auto CWindowsTouchManager::MakeTouchEvent(const display::Window& window, int rotation, const display::Message& message,
                                          Phase phase) -> std::optional<TouchEvent> {
    // A minimised window has no area to map from.
    if (window.Width() <= 0 || window.Height() <= 0)
        return std::nullopt;
    const auto across = [&](int pixels) { return static_cast<float>(pixels) / static_cast<float>(window.Width()); };
    const auto down = [&](int pixels) { return static_cast<float>(pixels) / static_cast<float>(window.Height()); };

    const bool isTouch = message.type == MessageType::Touch;
    const int id = isTouch ? message.touchId : kMouseId;
    const float x = across(message.x);
    const float y = down(message.y);
    const float width = isTouch ? across(message.contactWidth) : 0;
    const float height = isTouch ? down(message.contactHeight) : 0;
    // A quarter turn also exchanges the contact's width and height. At 90, the point (0.25, 0.1)
    // becomes (0.1, 0.75). Angles other than the three listed are taken as upright.
    switch (rotation) {
        case 90: return TouchEvent{id, phase, y, 1 - x, height, width};
        case 180: return TouchEvent{id, phase, 1 - x, 1 - y, width, height};
        case 270: return TouchEvent{id, phase, 1 - y, x, height, width};
        default: return TouchEvent{id, phase, x, y, width, height};
    }
}

void CWindowsTouchManager::Update() {
    m_taken.clear();
    // Events held back last time go ahead of the new ones, which keeps each finger's events in
    // order. As m_taken was just cleared, m_held is left empty for this round.
    m_taken.swap(m_held);
    {
        const std::scoped_lock lock(m_mutex);
        m_taken.insert(m_taken.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
    }

    // Released touches were shown for one update. They go before new events are applied, so that a
    // raw id used again gets a new touch with a new serial number.
    std::erase_if(m_active, [](const auto& entry) { return entry.second->IsReleased(); });
    // Must precede the events: a touch created below then keeps frame count 0, which is what marks
    // it as triggered.
    for (const auto& [rawId, touch] : m_active) {
        touch->m_previousX = touch->m_x;
        touch->m_previousY = touch->m_y;
        ++touch->m_frameCount;
    }
    for (const TouchEvent& event : m_taken) {
        if (IsHeldBack(event))
            m_held.push_back(event);
        else
            Apply(event);
    }
    // Stray events of a finger that was never seen coming down.
    std::erase_if(m_active,
                  [](const auto& entry) { return entry.second->IsReleased() && entry.second->GetFrameCount() == 0; });

    TouchList current;
    for (const auto& [rawId, touch] : m_active)
        current.push_back(touch);
    m_triggered = Collect(current, [](Touch& touch) { return touch.IsTriggered(); });
    // Taken just for the swap. It is declared after current, so it is released before the former
    // list is freed. The triggered list is written outside it, so the searches belong on the
    // thread that calls Update.
    const std::scoped_lock lock(m_mutex);
    m_current.swap(current);
}

bool CWindowsTouchManager::IsHeldBack(const TouchEvent& event) const {
    // A tap shorter than a frame shows as down for one update and released in the next, as any tap does: its lift and
    // whatever that finger does after wait for the next update.
    if (std::ranges::any_of(m_held, [&](const TouchEvent& held) { return held.rawId == event.rawId; }))
        return true;
    const auto found = m_active.find(event.rawId);
    // A lift starts the holding back if its touch came down in this same update. By the next one
    // the frame count is 1, the touch is no longer triggered, and the lift goes through.
    return event.phase == Phase::Up && found != m_active.end() && found->second->IsTriggered();
}

void CWindowsTouchManager::Apply(const TouchEvent& event) {
    // Makes an empty entry for an unknown finger, which the next lines fill. The serial number is
    // given here, so later events of the same touch keep it.
    std::shared_ptr<TouchInfo>& touch = m_active[event.rawId];
    if (!touch)
        touch = std::make_shared<TouchInfo>(m_nextId++);
    // From fractions to the fixed touch space, cut to whole units: (0.25, 0.75) becomes (480,
    // 810).
    touch->m_x = static_cast<int>(kTouchScreenWidth * event.x);
    touch->m_y = static_cast<int>(kTouchScreenHeight * event.y);
    touch->m_width = static_cast<int>(kTouchScreenWidth * event.width);
    touch->m_height = static_cast<int>(kTouchScreenHeight * event.height);
    if (event.phase == Phase::Down) {
        touch->m_startX = touch->m_x;
        touch->m_startY = touch->m_y;
    }
    // A move leaves the state alone. One from an unknown finger thus makes an unpressed touch in
    // its first frame, which Update removes.
    if (event.phase != Phase::Move)
        touch->m_pressed = event.phase == Phase::Down;
}

std::shared_ptr<Touch> CWindowsTouchManager::FindTouchInRect(int x, int y, int width, int height) const {
    return First(CollectTouchesInRect(x, y, width, height));
}

std::shared_ptr<Touch> CWindowsTouchManager::FindTouchInCircle(int x, int y, int radius) const {
    return First(CollectTouchesInCircle(x, y, radius));
}

// A finger that slides into the area from outside is not found, because it is no longer newly
// pressed.
TouchList CWindowsTouchManager::CollectTouchesInRect(int x, int y, int width, int height) const {
    return Collect(m_triggered, [=](Touch& touch) { return touch.IsInRect(x, y, width, height); });
}

// The edge of the circle counts as inside, while a rectangle leaves out its right and bottom
// edges.
TouchList CWindowsTouchManager::CollectTouchesInCircle(int x, int y, int radius) const {
    return Collect(m_triggered, [=](Touch& touch) { return touch.IsInCircle(x, y, radius); });
}

}  // namespace qzio::native::Windows::TouchPanel

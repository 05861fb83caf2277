/*
 * Ties a callback to the time it is due; Invoke runs it on each call without looking at that time.
 */
#pragma once

#include <functional>
#include <utility>

#include "game/core/notes/game_object.h"

namespace Game {

class EventObject final : public IEventObject {
public:
    EventObject(float time, std::function<void()> action) : m_time(time), m_action(std::move(action)) {}

    void Invoke() override { m_action(); }
    float GetTime() const override { return m_time; }

private:
    float m_time;
    std::function<void()> m_action;
};

}  // namespace Game

#pragma once

#include <memory>
#include <vector>

#include "game/core/component.h"
#include "game/core/events/tutorial_event.h"
#include "game/core/fwd.h"

namespace Game {

/// What the guide does when, along the tutorial's chart.
std::vector<TutorialEvent> GetTutorialStepTable();

/// Sends the events of a timetable as the game clock reaches them.
class TutorialEventPlayer final : public IGameComponent {
public:
    TutorialEventPlayer(std::shared_ptr<const IGameTimer> clock, TutorialEventSink pool)
        : m_clock(std::move(clock)), m_pool(std::move(pool)) {}

    /// Takes effect with the next Rebuild.
    void SetEvents(std::vector<TutorialEvent> events) { m_all = std::move(events); }
    /// Sends everything up to now again, so that the guide ends up as this moment has it.
    void Rebuild();
    void Update() override;

private:
    std::shared_ptr<const IGameTimer> m_clock;
    TutorialEventSink m_pool;
    std::vector<TutorialEvent> m_all;
    std::vector<TutorialEvent> m_pending;
};

}  // namespace Game

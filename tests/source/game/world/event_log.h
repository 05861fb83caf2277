#pragma once

#include <vector>

#include "game/core/events/fumen_event.h"
#include "game/core/events/pools.h"

namespace Game::fixture {

/// Keeps every event that its pool hands on, to be read back by kind.
class EventLog final : public IEventProcessor<FumenEvent> {
public:
    void Process(const std::vector<FumenEvent>& batch) override {
        events.insert(events.end(), batch.begin(), batch.end());
    }

    template <class Payload>
    std::vector<Payload> All() const {
        std::vector<Payload> found;
        for (const FumenEvent& event : events) {
            if (const auto* payload = event.As<Payload>())
                found.push_back(*payload);
        }
        return found;
    }

    std::vector<FumenEvent> events;
};

}  // namespace Game::fixture

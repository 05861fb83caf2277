#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/megamix/megamix_messages.h"

namespace Game::fixture {

/// A battle's links with a session, open until the test closes it: what the cabinet sends is kept, and what the test
/// injects is received in the order it came, as the other cabinets would send it.
class LoopbackLink final : public MegamixLink {
public:
    bool IsSessionOpen() const override { return open; }
    bool IsConnected() const override { return true; }
    void SendToAll(network::P2PMessage type, std::string_view payload) override { sent[type].emplace_back(payload); }
    void SendToHost(network::P2PMessage type, std::string_view payload) override { SendToAll(type, payload); }
    std::optional<std::string> Receive(network::P2PMessage type) override {
        auto& queue = inbox[type];
        if (queue.empty())
            return std::nullopt;
        std::string payload = queue.front();
        queue.pop_front();
        return payload;
    }
    void Inject(network::P2PMessage type, std::string_view payload) override { inbox[type].emplace_back(payload); }
    void Clear(network::P2PMessage type) override { inbox[type].clear(); }

    std::map<network::P2PMessage, std::deque<std::string>> inbox;
    std::map<network::P2PMessage, std::vector<std::string>> sent;
    bool open = true;
};

}  // namespace Game::fixture

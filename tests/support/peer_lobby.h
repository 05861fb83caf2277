#pragma once

#include <optional>

#include "network/peer/discovery.h"
#include "network/peer/matching_service.h"

namespace test {

/// The first entry hosts; later ones are sent to it.
struct Lobby {
    std::optional<network::MatchEntry> host;
    int entries = 0;
    int ended = 0;
};

/// An online matching service that pairs every cabinet with the first one that asked.
class LobbyService final : public network::IMatchingService {
public:
    explicit LobbyService(Lobby& lobby) : m_lobby(lobby) {}

    bool StartEntry(const network::MatchEntry& entry) override {
        m_answer = {network::MatchAnswer::Status::Done, static_cast<std::uint32_t>(++m_lobby.entries)};
        if (m_lobby.host)
            m_answer.hosts = {{{}, {127, 0, 0, 1}, 1}, {m_lobby.host->gip, m_lobby.host->lip, m_lobby.host->port}};
        else if (entry.claim != static_cast<std::uint8_t>(network::MatchingRole::Guest))
            m_lobby.host = entry;
        return true;
    }
    network::MatchAnswer GetAnswer() const override { return m_answer; }
    void EndEntry(std::uint32_t) override { ++m_lobby.ended; }
    bool IsMatchingEnabled() const override { return true; }

private:
    Lobby& m_lobby;
    network::MatchAnswer m_answer;
};

}  // namespace test

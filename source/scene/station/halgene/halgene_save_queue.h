#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "network/service/trade_requests.h"

namespace station {

/// The price of credits in yen by the cabinet's coin setting: coins x credits' price x 100 / credits.
std::uint32_t CreditsToYen(std::uint32_t price);

/// Every item-generator draw goes to the service at once, one at a time. A paid draw is sent up to three times, a
/// ticket draw once; then it is dropped with a log line and stays the player's on the cabinet. Main thread only.
class HalGeneSaveQueue {
public:
    enum class Outcome { None, Saved, Failed };

    void Add(const network::GeneratorRecord& record);
    /// Once a frame.
    void Step();
    bool IsIdle() const { return !m_inFlight && m_pending.empty(); }
    /// What the record sent last came to, once it is no longer in flight.
    Outcome GetLastOutcome() const { return m_lastOutcome; }
    /// The reply's result of the last saved record.
    std::int32_t GetLastResult() const { return m_lastResult; }
    /// How often the record in flight, or the last one, was sent.
    std::uint32_t GetLastSendCount() const { return m_current ? m_current->sends : 0; }

private:
    struct Entry {
        network::GeneratorRecord record;
        std::uint32_t sends = 0;
    };

    void Send();

    std::optional<Entry> m_current;
    std::deque<Entry> m_pending;
    bool m_inFlight = false;
    Outcome m_lastOutcome = Outcome::None;
    std::int32_t m_lastResult = 0;
};

}  // namespace station

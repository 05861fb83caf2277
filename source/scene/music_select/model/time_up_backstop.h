#pragma once

#include <cstdint>
#include <optional>

namespace MusicSelect {

/// The last exit of a choice: ends one that is still open long after the countdown ran out, whatever dialog or peer
/// it waits for. Every dialog closes at the time-up by itself, so reaching it means that one did not. Times are the
/// host clock's milliseconds.
class TimeUpBackstop {
public:
    /// Longer than any dialog takes to close at the time-up, and than a peer's choice takes to arrive.
    static constexpr std::int64_t kGraceMs = 15000;

    /// Once a frame. How long the choice has been open since the time-up, once that is the grace or more; nothing
    /// before, and nothing while no choice is open after a time-up, which starts the grace again.
    std::optional<std::int64_t> Step(bool choosingAfterTimeUp, std::int64_t nowMs) {
        if (!choosingAfterTimeUp) {
            m_sinceMs.reset();
            return std::nullopt;
        }
        if (!m_sinceMs)
            m_sinceMs = nowMs;
        const std::int64_t overdue = nowMs - *m_sinceMs;
        return overdue >= kGraceMs ? std::optional(overdue) : std::nullopt;
    }

private:
    std::optional<std::int64_t> m_sinceMs;
};

}  // namespace MusicSelect

#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace qzio::api {

/// Commands on their way from the main thread to a board's next output pass.
template <class Output>
class OutputQueue {
public:
    using Command = std::function<void(Output&)>;

    /// Bounds the queue of a board that has stalled or is not there; lamps are sent anew every frame anyway.
    static constexpr std::size_t kMaxPending = 256;

    /// With room for as many as it holds, so that a board that drains late never makes the poster allocate.
    OutputQueue() { m_commands.reserve(kMaxPending); }

    /// False when the queue is full and the command was dropped.
    bool Post(Command command) {
        const std::scoped_lock lock(m_mutex);
        if (m_commands.size() >= kMaxPending)
            return false;
        m_commands.push_back(std::move(command));
        return true;
    }

    void Drain(Output& output) {
        const std::scoped_lock lock(m_mutex);
        for (const Command& command : m_commands)
            command(output);
        m_commands.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Command> m_commands;
};

}  // namespace qzio::api

#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "host/zel/log.h"

namespace network {

enum class ServerLogKind : std::uint32_t { Debug = 0, Shutter = 1 };

struct ServerLogLine {
    ServerLogKind kind = ServerLogKind::Debug;
    std::string text;
};

/// Lines that wait to go to the service's log, so that an upload never floods it. Main thread only.
using ServerLogQueue = std::deque<ServerLogLine>;

}  // namespace network

network::ServerLogQueue& GetServerLogQueue();

void PushServerLogLine(network::ServerLogQueue& queue, network::ServerLogKind kind, const char* format, ...)
    ZEL_PRINTF(3, 4);

namespace network {

/// Pushes the shutter log of an earlier run, in pieces that fit a request.
void PushShutterLog(ServerLogQueue& queue, std::string_view text);
/// Once a frame: sends the first line, unless a log request is under way.
void ForwardServerLogLine(ServerLogQueue& queue);

}  // namespace network

/*
 * Keeps log lines in one process-wide queue and feeds them to the service's log request. Pushers
 * append at the back and the forwarder takes from the front, one line per free request, so lines
 * leave in the order they came.
 */
#include "network/service/server_log_queue.h"

#include <cstdarg>

#include "network/service/cabinet_requests.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"

network::ServerLogQueue& GetServerLogQueue() {
    static network::ServerLogQueue queue;
    return queue;
}

void PushServerLogLine(network::ServerLogQueue& queue, network::ServerLogKind kind, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(queue.emplace_back(network::ServerLogLine{kind, {}}).text, format, arguments);
    va_end(arguments);
}

namespace network {

void PushShutterLog(ServerLogQueue& queue, std::string_view text) {
    while (!text.empty()) {
        const std::string_view piece = platform::CutToBytes(text, kMaxServiceLogBytes);
        queue.push_back({ServerLogKind::Shutter, std::string(piece)});
        text.remove_prefix(piece.size());
    }
}

void ForwardServerLogLine(ServerLogQueue& queue) {
    // While a request is pending, the line stays queued for a later frame.
    if (queue.empty() || GetServiceRequest<COrbServGameDebugLog>().IsPending())
        return;
    const ServerLogLine& line = queue.front();
    OrbinetSetRequestGameDebugLog(line.kind == ServerLogKind::Shutter ? "shutter_v3" : "debug", line.text);
    // Popped last, because `line` refers to the element inside the queue.
    queue.pop_front();
}

}  // namespace network

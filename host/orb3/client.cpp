/*
 * Runs one service request at a time. Sending looks up a registered method, lets it build the
 * message and keeps the call in the state; updating polls that call, passes a good reply to the
 * method's reader and reports the outcome. Nothing finishes unless zel_orb3_update is called
 * repeatedly.
 */
#include "host/orb3/client.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host/service/line.h"
#include "host/zel/env.h"

struct Orb3State {
    struct InFlight {
        service::Call call;
        std::function<bool(ZelNode*)> read;
        std::function<void(Orb3Result)> completion;
    };

    zel::Duration timeout = service::Call::kDefaultTimeout;
    std::vector<Orb3Method> methods;  ///< Under their full names.
    std::optional<InFlight> inFlight;
};

namespace {

constexpr int kRefused = -1;
/// Of the class that is not sent again: the service has done its part.
constexpr service::Result kUnreadableReply{-18, 0};

}  // namespace

Orb3Handle zel_orb3_open() {
    return zel_env_read_string("/env/service/database") ? std::make_shared<Orb3State>() : nullptr;
}

void zel_orb3_configure(Orb3State& client, int timeoutMilliseconds) {
    client.timeout = std::chrono::milliseconds(timeoutMilliseconds);
}

void zel_orb3_register_methods(Orb3State& client, std::string_view module, std::vector<Orb3Method> methods) {
    for (Orb3Method& method : methods) {
        method.name = std::string(module) + '.' + method.name;
        client.methods.push_back(std::move(method));
    }
}

int zel_orb3_send_request(Orb3State& client, std::string_view name, std::function<void(Orb3Result)> completion) {
    const auto method = std::ranges::find(client.methods, name, &Orb3Method::name);
    service::Message request;
    // The order matters: the builder runs only when no call is in flight and the name is known.
    if (client.inFlight || method == client.methods.end() || !method->build(request.Get()))
        return kRefused;
    // Keeps its own copy of the reader, so methods registered meanwhile may move the vector's
    // elements.
    client.inFlight = {service::Call(name, std::move(request), client.timeout), method->read, std::move(completion)};
    return 0;
}

void zel_orb3_update(Orb3State& client) {
    std::optional<service::Result> result = client.inFlight ? client.inFlight->call.Poll() : std::nullopt;
    if (!result)
        return;
    // Taken out first, since a reader may pump the client again.
    const Orb3State::InFlight ended = *std::exchange(client.inFlight, std::nullopt);
    // Failed calls skip the reader and keep their own code.
    if (result == service::kSucceeded && !ended.read(ended.call.GetReply()))
        result = kUnreadableReply;
    // The slot is already empty here, so a completion may send the next request.
    ended.completion({result->code, result->detail});
}

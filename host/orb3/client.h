#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The client of the online service. The service works on a thread of its own, but builders, readers and completions
// run inside the calls below, which belong to the main thread.

struct ZelNode;

struct Orb3Result {
    std::int16_t code = 0;  ///< 0 is success.
    std::int16_t detail = 0;

    bool operator==(const Orb3Result&) const = default;
};

struct Orb3Method {
    std::string name;  ///< Without the module.
    /// Fills the request node; false refuses the send.
    std::function<bool(ZelNode*)> build;
    /// Takes the reply node of a call that succeeded; false fails the call.
    std::function<bool(ZelNode*)> read;
};

struct Orb3State;
/// Closing it drops the call in flight, without its completion.
using Orb3Handle = std::shared_ptr<Orb3State>;

/// Null when the cabinet has no service.
Orb3Handle zel_orb3_open();
void zel_orb3_configure(Orb3State& client, int timeoutMilliseconds);
void zel_orb3_register_methods(Orb3State& client, std::string_view module, std::vector<Orb3Method> methods);

/// Negative when refused. Otherwise a later zel_orb3_update calls `completion`, exactly once. A request that
/// repeats one whose reply was lost is marked as the same, so that the service counts it once.
int zel_orb3_send_request(Orb3State& client, std::string_view method, std::function<void(Orb3Result)> completion);
void zel_orb3_update(Orb3State& client);

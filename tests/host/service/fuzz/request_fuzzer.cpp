#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/service/line.h"
#include "host/service/service.h"

namespace {

/// What the cabinets send, and what they might: the first byte of an input picks one.
constexpr const char* kMethods[] = {
    "game.qm6_new",   "game.qm6_load",   "game.qm6_save",    "game.qm6_save_m", "game.qm6_common",
    "game.qm6_shop",  "game.qm6_buy",    "game.qm6_entry_s", "game.qm6_lounge", "game.qm6_play_e",
    "game.qm6_print", "game.qm6_load_r", "game.qm6_save_ap", "game.qm6_log",    "cabinet.count",
    "card.inquire",   "card.activate",   "card.login",       "emoney.consume",  "emoney.change_password",
    "game.qm6_what",
};

/// One service over a file of its own, kept for the whole run so that requests build on each other.
service::Service& GetService() {
    static const std::string path = "/tmp/request-fuzzer-" + std::to_string(getpid()) + ".db";
    static const auto service = std::make_unique<service::Service>(path);
    return *service;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-requests. The rest of an input is the request's XML.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string xml(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ZelTree request = zel_property_read_memory(xml);
    if (!request)
        return 0;
    const ZelNode* top = zel_property_node_traverse(request.get(), ZelStep::FirstChild);
    const service::Message reply;
    GetService().Answer({kMethods[data[0] % std::size(kMethods)], "CABINET", std::to_string(data[0])}, top,
                        reply.Get());
    return 0;
}

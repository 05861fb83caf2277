/*
 * Supplies values that many requests share: the client key, registration texts and the location
 * id. An optional text is left out instead of written empty.
 */
#include "network/service/request_nodes.h"

#include "gamedata/data_table.h"
#include "host/orb3/status.h"
#include "platform/config.h"

namespace {

std::string ReadConfiguredClientKey() {
    return CZelProperty::Load("/mnt/orb3-config.xml").GetText("orb3/client_key");
}

}  // namespace

namespace network {

std::string GetClientKey() {
    // The configuration's key is the same for every request, so its file is read once a boot.
    static gamedata::DataTable<std::string> configured(ReadConfiguredClientKey);
    // The setting wins over the file and is looked up at each call; the file's key counts only
    // while the setting is empty.
    const std::string key = GetApplicationConfig().GetString("SERVICE_CLIENT_KEY");
    return key.empty() ? *configured : key;
}

bool HasClientKey() {
    return !GetClientKey().empty();
}

std::string GetRegistrationText(std::string_view name) {
    return zel_orb3_get_status(Orb3Text::Item, name).value_or("");
}

bool PutLocationId(platform::PropertyNode request, std::string_view name) {
    const auto id = zel_orb3_get_status(Orb3Text::Item, "location/id");
    // Without an id, Put is not reached. The false result can serve as a node builder's own, which
    // stops the send.
    return id && request.Put(name, *id);
}

platform::PropertyNode PutIfSet(platform::PropertyNode request, std::string_view name, std::string_view text) {
    return text.empty() ? request : request.Put(name, text);
}

}  // namespace network

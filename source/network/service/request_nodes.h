#pragma once

#include <string>
#include <string_view>

#include "gamedata/registry.h"
#include "platform/property.h"

namespace network {

// What the node builders and the reply readers share.

/// From the setting "SERVICE_CLIENT_KEY", or else from the client's configuration, which is read at the first call
/// after the tables are forgotten (`gamedata::ForgetDataTables`, as each boot does). Never log it.
std::string GetClientKey();
/// False when neither gives a key (the configuration is missing or damaged): the service then refuses every request
/// of the game, so a card is not used at all.
bool HasClientKey();

/// An item of the cabinet's registration; empty when it cannot be read.
std::string GetRegistrationText(std::string_view name);
/// False, with nothing written, when the location id cannot be read.
bool PutLocationId(platform::PropertyNode request, std::string_view name = "locid");
/// Leaves an empty text out.
platform::PropertyNode PutIfSet(platform::PropertyNode request, std::string_view name, std::string_view text);

/// The record, reset for a new answer.
template <class Record>
Record& FreshGameData() {
    gamedata::GameData<Record>().Reset();
    return gamedata::GameData<Record>();
}

}  // namespace network

#pragma once

#include <string>

namespace network {

/// What the cabinet's report says of the last ROM check that the test mode recorded: empty while none has been
/// recorded, and when the record is damaged, which is logged.
std::string GetRomCheckText();

}  // namespace network

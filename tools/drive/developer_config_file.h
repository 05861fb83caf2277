#pragma once

#include <string>

namespace drive {

/// As the operator leaves it beside the game's folder, before the cabinet is switched on: empty text leaves no file,
/// and takes away one that an earlier run left in the same state folder.
void PutDeveloperConfig(const std::string& text);

}  // namespace drive

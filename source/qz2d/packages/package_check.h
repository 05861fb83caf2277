#pragma once

#include <string>
#include <string_view>

namespace qz2d {

/// What would keep a package (a name below "/data/graphics/") from loading, found without loading it: its file is
/// missing or a folder, is no archive (cut short, empty, random bytes), or holds a part that is damaged. Empty when it
/// would load. Any thread.
std::string FindPackageFault(std::string_view name);

}  // namespace qz2d

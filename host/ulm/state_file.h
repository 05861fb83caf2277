#pragma once

#include <string_view>

#include "host/zel/property.h"

namespace ulm {

/// The library's own numbers as the file holds them. A missing file gives an empty tree without a word (a new
/// cabinet). A file that cannot be read is copied aside untouched, and the log says where, why, and each number that
/// could still be read from it; those numbers are kept and the file is written again with them. One that cannot be
/// copied aside is not written over until a later write can copy it.
ZelTree ReadStateFile(std::string_view path);

}  // namespace ulm

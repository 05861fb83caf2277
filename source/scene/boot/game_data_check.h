#pragma once

#include <string>

#include "scene/boot/boot_loader.h"

namespace scene {

/// Reads the music database and checks every chart that it names, and the graphics packages that every
/// credit loads, before a coin is taken. The charts that cannot be played are logged with their file, line
/// and reason, and are offered nowhere. OK when all is well, PASS when some charts are left out, ERROR when
/// no music can be played or a package would not load; the message says what the log holds.
BootItemStatus CheckGameData();

}  // namespace scene

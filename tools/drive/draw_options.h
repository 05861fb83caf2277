#pragma once

#include <filesystem>

namespace drive {

struct DrawOptions {
    /// Nothing is rasterised for the two screens, except for a shot.
    bool noDraw = false;
    bool noShots = false;
    std::filesystem::path shotFolder = ".";
};

}  // namespace drive

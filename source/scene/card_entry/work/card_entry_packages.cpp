#include "scene/card_entry/work/card_entry_packages.h"

#include <algorithm>

namespace {

/// In the order in which they load.
constexpr int kPackages[] = {51,  52,  55,  56,  57,  58,  191, 192, 214, 226, 80,  78,  79,  113, 114,
                             119, 168, 169, 117, 256, 257, 69,  70,  244, 245, 246, 247, 248, 249, 250,
                             251, 252, 253, 254, 255, 268, 269, 115, 116, 340, 341, 388, 389, 392};
/// What the caution and the play that follows still show.
constexpr int kKeptForPlay[] = {191, 192, 214, 226, 168, 169};

}  // namespace

namespace scene {

std::span<const int> GetCardEntryPackages() {
    return kPackages;
}

std::vector<int> GetCardEntryPackagesToRelease() {
    std::vector<int> released;
    for (const int package : kPackages)
        if (std::ranges::find(kKeptForPlay, package) == std::end(kKeptForPlay))
            released.push_back(package);
    return released;
}

}  // namespace scene

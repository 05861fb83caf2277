#include "scene/card_entry/work/card_entry_packages.h"

#include <algorithm>

#include "ui/credit_packages.h"

namespace {

/// What the caution and the play that follows still show.
constexpr int kKeptForPlay[] = {191, 192, 214, 226, 168, 169};

}  // namespace

namespace scene {

std::vector<int> GetCardEntryPackagesToRelease() {
    std::vector<int> released;
    for (const int package : ui::GetCardEntryPackages())
        if (std::ranges::find(kKeptForPlay, package) == std::end(kKeptForPlay))
            released.push_back(package);
    return released;
}

}  // namespace scene

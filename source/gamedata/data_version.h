#pragma once

#include <atomic>
#include <cstdint>

namespace gamedata {

/// A number that no earlier call gave. A table that takes a new one whenever what it holds changes tells whoever keeps
/// something worked out from it whether that still holds, even across tables made anew.
inline std::uint64_t NextDataVersion() {
    static std::atomic<std::uint64_t> last = 0;
    return ++last;
}

}  // namespace gamedata

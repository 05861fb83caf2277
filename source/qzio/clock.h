#pragma once

#include <cstdint>

#include "host/zel/time.h"

namespace qzio::native {

/// The millisecond clock that stamps every input sample.
inline std::uint64_t GetTimeMs64() {
    return static_cast<std::uint64_t>(zel_time_tick_msec());
}

}  // namespace qzio::native

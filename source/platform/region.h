#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// The cabinet's destination, by its letter in the soft id. J is Japan, K Korea; the others show English.
enum class RegionCode : std::uint32_t { J, K, A, Y, U };

/// The soft id with its colons, as in "QXR:A:G:A:2026010100"; empty when the platform gives none.
std::string GetSoftIdCode();

}  // namespace platform

/// J when the soft id cannot be read or has an unknown letter.
platform::RegionCode GetRegionCode();

namespace platform {

inline bool IsJapanRegion() {
    return GetRegionCode() == RegionCode::J;
}

}  // namespace platform

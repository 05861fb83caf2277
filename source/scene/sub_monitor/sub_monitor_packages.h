#pragma once

namespace scene {

/// The graphics packages of the sub screen, by their numbers in the catalogue. All are resident.
namespace SubMonitorPackage {

inline constexpr int kLevelPlates = 179;
inline constexpr int kDigits = 324;
inline constexpr int kPages = 326;
inline constexpr int kBackground = 328;
inline constexpr int kTouchEffect = 329;

}  // namespace SubMonitorPackage

}  // namespace scene
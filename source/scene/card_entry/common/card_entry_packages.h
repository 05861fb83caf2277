#pragma once

namespace scene {

/// The catalogue numbers of the packages that the card-entry windows are drawn from.
namespace CardEntryPackage {
inline constexpr int kCardEntry = 51;
inline constexpr int kPlayData = 168;
inline constexpr int kYesNo = 214;
inline constexpr int kWindow = 322;
inline constexpr int kCaution = 2;
inline constexpr int kCautionText = 3;
}  // namespace CardEntryPackage

}  // namespace scene
#pragma once

#include <array>
#include <cstdint>

#include "chart/model/fumen_records.h"

// Where things lie in the lane space, and the packages that the field is drawn from.
namespace Game::Field {

inline constexpr int kFramePackage = 16;
inline constexpr int kLanePackage = 17;
inline constexpr int kLaneSurfacePackage = 311;
inline constexpr int kNotePackage = 312;
inline constexpr int kEffectPackage = 313;
inline constexpr int kHudPackage = 314;
inline constexpr int kExtraEffectPackage = 339;

inline constexpr int kLaneCount = 6;
inline constexpr int kSideCount = 2;

/// By lane number. A note may also carry 0 or 7, which lie in the middle.
inline constexpr std::array<float, 8> kNoteCenters = {0, -0.267f, -0.089f, 0.089f, 0.267f, -0.176f, 0.176f, 0};

constexpr bool IsLane(std::int32_t lane) {
    return lane >= kLaneBtA && lane <= kLaneFxR;
}

constexpr bool IsFxLane(std::int32_t lane) {
    return lane == kLaneFxL || lane == kLaneFxR;
}

constexpr bool IsSide(std::int32_t side) {
    return side == kSideLeft || side == kSideRight;
}

/// Into a table of left and right. Whatever is not left is right.
constexpr int SideIndex(std::int32_t side) {
    return side == kSideLeft ? 0 : 1;
}

/// The way that a lane moves when the field splits.
constexpr float SplitSign(std::int32_t lane) {
    return lane < kLaneBtC || lane == kLaneFxL ? -1.0f : 1.0f;
}

constexpr float NoteCenter(std::int32_t lane, float split) {
    return kNoteCenters[lane] + SplitSign(lane) * split;
}

/// A knob position, 0 to 1, as an x of the lane space.
constexpr float KnobToLaneX(float position, float widthScale = 1.0f) {
    constexpr float kKnobRange = 0.815f;
    return (position - 0.5f) * widthScale * kKnobRange;
}

}  // namespace Game::Field

#pragma once

#include <cstdint>

#include "host/vem/types.h"

namespace QZ2D {

class CFileData;
class CLayer;
class CLayerBase;
class CMovieClip;
class CSprite;

using ColorF = vem::Color;
using PointF = vem::Point;
using Rect = vem::Rect;
using Bounds = vem::Bounds;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

/// 0 is the front and 200 the back.
using Priority = std::uint32_t;
inline constexpr Priority kBackPriority = 200;
inline constexpr int kFrontDrawOrder = 210;

/// The player draws by rising draw order. A priority beyond the back passes unchanged, so 201 ties with 9 and
/// 211 lies in front of 0.
constexpr std::uint32_t ToDrawOrder(Priority priority) {
    return priority <= kBackPriority ? kFrontDrawOrder - priority : priority;
}

inline constexpr unsigned kMainScreenGroup = 0;
inline constexpr unsigned kSubScreenGroup = 15;

/// Where a pivot goes along one axis.
enum class Anchor { Keep = 0, Start = 1, End = 2, Center = 3 };

constexpr float AnchorOffset(Anchor anchor, int length, float kept) {
    switch (anchor) {
        case Anchor::Start: return 0;
        case Anchor::End: return static_cast<float>(length);
        case Anchor::Center: return static_cast<float>(length) * 0.5f;
        default: return kept;
    }
}

/// The blend modes of layers, clips and sprites.
enum class BlendMode { Normal = 0, Add = 1, Subtract = 2, Multiply = 3, Overlay = 4 };

/// The blend numbers of the player and the render context.
enum BlendNumber : int {
    kBlendNormal = 0,
    kBlendMultiply = 3,
    kBlendLighten = 5,
    kBlendDarken = 6,
    kBlendAdd = 8,
    kBlendSubtract = 9,
    kBlendOverlay = 13,
    kBlendSubtractAlternate = 70,
    kBlendExclude = 75,
};

constexpr int ToBlendNumber(BlendMode mode) {
    switch (mode) {
        case BlendMode::Add: return kBlendAdd;
        case BlendMode::Subtract: return kBlendSubtract;
        case BlendMode::Multiply: return kBlendMultiply;
        case BlendMode::Overlay: return kBlendOverlay;
        default: return kBlendNormal;
    }
}

/// The filter word that asks for smooth sampling.
inline constexpr std::uint32_t kSmoothFilter = 0x80000001;

constexpr ColorF MakeColorF(float red, float green, float blue, float alpha) {
    return {red, green, blue, alpha};
}

constexpr ColorF MakeColorFromARGB(std::uint32_t argb) {
    const auto part = [argb](int shift) { return static_cast<float>(argb >> shift & 0xFF) / 255.0f; };
    return {part(16), part(8), part(0), part(24)};
}

/// Each component times 255 is truncated and gives its low eight bits; nothing is clamped.
constexpr std::uint32_t ToARGB(const ColorF& color) {
    const auto byte = [](float part) {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(part * 255.0f)) & 0xFF;
    };
    return byte(color.a) << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
}

/// Adds 0.5 and truncates toward zero, as all screen positions are rounded.
constexpr int RoundPixel(float value) {
    return static_cast<int>(value + 0.5f);
}

}  // namespace QZ2D

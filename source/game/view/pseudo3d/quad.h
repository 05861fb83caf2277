#pragma once

#include <array>
#include <cstdint>

#include "game/view/pseudo3d/matrix.h"
#include "qz2d/types.h"

namespace Graphics {

/// A part of a picture, in fractions of its size.
struct TextureRect {
    float left = 0, top = 0, right = 1, bottom = 1;
};

struct Pseudo3dQuad {
    Corners corners{};
    TextureRect texRect{};
    std::array<QZ2D::ColorF, 4> colors{vem::kWhite, vem::kWhite, vem::kWhite, vem::kWhite};
};

enum class QuadEffect : std::uint32_t { None = 0, Glow = 1 };

/// Quads of one priority and one style are drawn in one go.
struct QuadStyle {
    int blendMode = QZ2D::kBlendNormal;
    bool mipmapFilter = false;
    QuadEffect effect = QuadEffect::None;
    bool operator==(const QuadStyle&) const = default;
};

}  // namespace Graphics

#include "qz2d/render/sampled_texels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::Address;
using gfx::Filter;
using gfx::Primitive;
using QZ2D::FindSampledTexels;

constexpr gfx::SamplerState kLinear{
    .minFilter = Filter::Linear, .magFilter = Filter::Linear, .addressU = Address::Clamp, .addressV = Address::Clamp};

gfx::TexturedVertex At(float u, float v) {
    return {0, 0, 0, 0xFFFFFFFF, u, v};
}

TEST(SampledTexels, ATriangleReadsItsCoordinatesAndATexelAround) {
    const gfx::TexturePtr texture = gfx::Texture::Create({64, 32});
    std::vector<gfx::Rect> rects;
    const std::vector<gfx::TexturedVertex> two = {At(0.125f, 0.25f), At(0.375f, 0.25f), At(0.125f, 0.5f),
                                                  At(0.5f, 0.5f),    At(1.0f, 0.5f),    At(0.5f, 1.0f)};
    ASSERT_TRUE(FindSampledTexels(Primitive::TriangleList, two, kLinear, *texture, rects));
    EXPECT_EQ(rects, (std::vector<gfx::Rect>{{7, 7, 25, 17}, {31, 15, 64, 32}}));

    ASSERT_TRUE(FindSampledTexels(Primitive::TriangleStrip, two, kLinear, *texture, rects));
    EXPECT_EQ(rects, (std::vector<gfx::Rect>{{7, 7, 64, 32}})) << "a strip as a whole";

    const std::vector<gfx::TexturedVertex> beyond = {At(1.25f, 0.5f), At(1.5f, 0.5f), At(1.25f, 0.75f)};
    ASSERT_TRUE(FindSampledTexels(Primitive::TriangleList, beyond, kLinear, *texture, rects));
    EXPECT_EQ(rects, (std::vector<gfx::Rect>{{63, 15, 64, 25}})) << "clamped, it reads the edge";
}

TEST(SampledTexels, WhatCannotBeBoundedIsNot) {
    const gfx::TexturePtr texture = gfx::Texture::Create({64, 32});
    const std::vector<gfx::TexturedVertex> beyond = {At(1.2f, 0.5f), At(1.5f, 0.5f), At(1.2f, 0.7f)};
    const std::vector<gfx::TexturedVertex> inside = {At(0.1f, 0.5f), At(0.5f, 0.5f), At(0.1f, 0.7f)};
    std::vector<gfx::Rect> rects;
    gfx::SamplerState wraps = kLinear;
    wraps.addressU = Address::Wrap;
    EXPECT_FALSE(FindSampledTexels(Primitive::TriangleList, beyond, wraps, *texture, rects));
    EXPECT_TRUE(FindSampledTexels(Primitive::TriangleList, inside, wraps, *texture, rects));

    gfx::SamplerState anisotropic = kLinear;
    anisotropic.minFilter = Filter::Anisotropic;
    EXPECT_FALSE(FindSampledTexels(Primitive::TriangleList, inside, anisotropic, *texture, rects));
    EXPECT_FALSE(FindSampledTexels(Primitive::TriangleList, inside, kLinear,
                                   *gfx::Texture::Create({64, 32, gfx::Format::A8R8G8B8, gfx::Usage::Static, 0}),
                                   rects))
        << "more than one level";
}

}  // namespace

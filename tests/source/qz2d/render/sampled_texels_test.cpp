#include "qz2d/render/sampled_texels.h"

#include <gtest/gtest.h>

#include <span>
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
    EXPECT_EQ(rects, (std::vector<gfx::Rect>{{5, 15, 33, 24}})) << "away from the edges, only its own texels";

    gfx::SamplerState anisotropic = kLinear;
    anisotropic.minFilter = Filter::Anisotropic;
    EXPECT_FALSE(FindSampledTexels(Primitive::TriangleList, inside, anisotropic, *texture, rects));
    EXPECT_FALSE(FindSampledTexels(Primitive::TriangleList, inside, kLinear,
                                   *gfx::Texture::Create({64, 32, gfx::Format::A8R8G8B8, gfx::Usage::Static, 0}),
                                   rects))
        << "more than one level";
}

TEST(SampledTexels, AWrappingAxisReadsTheFarEdgeWhereATapReachesPastTheNearOne) {
    const std::vector<gfx::TexturedVertex> nearLeft = {At(0.0f, 0.25f), At(0.25f, 0.25f), At(0.0f, 0.5f)};
    const std::vector<gfx::TexturedVertex> toBottom = {At(0.25f, 0.5f), At(0.5f, 0.5f), At(0.25f, 1.0f)};
    const std::vector<gfx::TexturedVertex> corner = {At(0.75f, 0.0f), At(1.0f, 0.0f), At(1.0f, 0.25f)};
    const std::vector<gfx::TexturedVertex> across = {At(0.0f, 0.25f), At(1.0f, 0.25f), At(0.0f, 0.5f)};
    struct Case {
        const char* name;
        const std::vector<gfx::TexturedVertex>& corners;
        Address u;
        Address v;
        std::vector<gfx::Rect> read;
    };
    const Case cases[] = {
        {"clamped at the left", nearLeft, Address::Clamp, Address::Clamp, {{0, 7, 17, 17}}},
        {"mirrored at the left", nearLeft, Address::Mirror, Address::Clamp, {{0, 7, 17, 17}}},
        {"wrapped at the left", nearLeft, Address::Wrap, Address::Clamp, {{0, 7, 17, 17}, {63, 7, 64, 17}}},
        {"wrapped down to the bottom", toBottom, Address::Clamp, Address::Wrap, {{15, 15, 33, 32}, {15, 0, 33, 1}}},
        {"wrapped past both edges", across, Address::Wrap, Address::Clamp, {{0, 7, 64, 17}}},
        {"wrapped at a corner",
         corner,
         Address::Wrap,
         Address::Wrap,
         {{47, 0, 64, 9}, {47, 31, 64, 32}, {0, 0, 1, 9}, {0, 31, 1, 32}}},
    };
    const gfx::TexturePtr texture = gfx::Texture::Create({64, 32});
    std::vector<gfx::Rect> rects;
    for (const Case& c : cases) {
        const gfx::SamplerState sampler = {
            .minFilter = Filter::Linear, .magFilter = Filter::Linear, .addressU = c.u, .addressV = c.v};
        ASSERT_TRUE(FindSampledTexels(Primitive::TriangleList, c.corners, sampler, *texture, rects)) << c.name;
        EXPECT_EQ(rects, c.read) << c.name;
    }
}

TEST(SampledTexels, ATranslucentFarEdgeKeepsAWrappedDrawFromCountingAsOpaque) {
    constexpr int kWidth = 64;
    constexpr int kHeight = 32;
    constexpr gfx::Color kOpaque = 0xFFFFFFFF;
    constexpr gfx::Color kSeeThrough = 0x80FFFFFF;
    std::vector<gfx::Color> texels(kWidth * kHeight, kOpaque);
    for (int row = 0; row < kHeight; ++row)
        texels[row * kWidth + kWidth - 1] = kSeeThrough;
    const gfx::TexturePtr texture = gfx::Texture::Create({kWidth, kHeight});
    ASSERT_TRUE(texture->Write(texture->Bounds(), std::as_bytes(std::span(texels))));

    const std::vector<gfx::TexturedVertex> nearLeft = {At(0.0f, 0.25f), At(0.25f, 0.25f), At(0.0f, 0.5f)};
    std::vector<gfx::Rect> rects;
    ASSERT_TRUE(FindSampledTexels(Primitive::TriangleList, nearLeft, kLinear, *texture, rects));
    EXPECT_TRUE(texture->IsOpaqueWithin(rects)) << "clamped, it never reaches the right edge";
    gfx::SamplerState wraps = kLinear;
    wraps.addressU = Address::Wrap;
    ASSERT_TRUE(FindSampledTexels(Primitive::TriangleList, nearLeft, wraps, *texture, rects));
    EXPECT_FALSE(texture->IsOpaqueWithin(rects)) << "wrapped, its taps at the left blend in the right edge";
}

}  // namespace

#include "qz2d/text/chip_texture.h"

#include <algorithm>
#include <bit>

#include "host/gfx/image.h"
#include "host/gfx/image/codecs.h"
#include "host/gfx/texture.h"

namespace {

constexpr int kBorder = 1;
constexpr gfx::Color kClearWhite = 0x00FFFFFF;
/// The texture's height before its shelves need more.
constexpr int kFirstRows = 64;
constexpr int kAlphaShift = 24;

gfx::TexturePtr CreateTexture(int width, int height) {
    return gfx::Texture::Create({.width = width, .height = height});
}

}  // namespace

namespace qz2d {

ChipTexture::ChipTexture(int width, int height) : m_width(width), m_height(height) {
    if (gfx::IsImageSize(width, height))
        Grow(std::min(height, kFirstRows));
}

void ChipTexture::Grow(int rows) {
    // Heights of powers of two keep the texture coordinates of a chip the same, in the rasteriser's arithmetic too,
    // as in a texture of the whole height.
    const int height = std::min(static_cast<int>(std::bit_ceil(static_cast<unsigned>(rows))), m_height);
    gfx::TexturePtr texture = CreateTexture(m_width, height);
    if (!texture)
        return;
    if (!m_alpha.empty()) {
        gfx::Image held(m_width, m_texture->Height());
        std::ranges::transform(m_alpha, held.pixels.begin(), [](const std::optional<std::uint8_t>& alpha) {
            return alpha ? kClearWhite | gfx::Color{*alpha} << kAlphaShift : gfx::Color{0};
        });
        texture->Write(m_texture->Bounds(), std::as_bytes(std::span(held.pixels)));
    }
    m_alpha.resize(static_cast<std::size_t>(m_width) * height);
    m_texture = std::move(texture);
}

std::optional<gfx::Rect> ChipTexture::Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha) {
    const int outerWidth = width + 2 * kBorder;
    const int outerHeight = height + 2 * kBorder;
    if (!m_texture || outerWidth > m_width)
        return std::nullopt;
    if (m_x + outerWidth > m_width) {
        m_x = 0;
        m_y += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_y + outerHeight > m_height)
        return std::nullopt;
    if (m_y + outerHeight > m_texture->Height())
        Grow(m_y + outerHeight);
    if (m_y + outerHeight > m_texture->Height())
        return std::nullopt;

    gfx::Image chip(outerWidth, outerHeight, kClearWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            chip.At(x + kBorder, y + kBorder) |= gfx::Color{alpha[static_cast<std::size_t>(y) * pitch + x]}
                                                 << kAlphaShift;
    const gfx::Rect outer{m_x, m_y, m_x + outerWidth, m_y + outerHeight};
    m_texture->Write(outer, std::as_bytes(std::span(chip.pixels)));
    for (int y = 0; y < outerHeight; ++y)
        for (int x = 0; x < outerWidth; ++x)
            m_alpha[static_cast<std::size_t>(outer.top + y) * m_width + outer.left + x] =
                static_cast<std::uint8_t>(chip.At(x, y) >> kAlphaShift);

    m_x += outerWidth;
    m_shelfHeight = std::max(m_shelfHeight, outerHeight);
    return gfx::Rect{outer.left + kBorder, outer.top + kBorder, outer.right - kBorder, outer.bottom - kBorder};
}

int ChipTexture::GetUsage() const {
    if (!m_texture)
        return 0;
    return m_y * kFullUsage / m_height + m_x * kFullUsage / m_width * m_shelfHeight / m_height;
}

}  // namespace qz2d

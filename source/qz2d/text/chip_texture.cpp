#include "qz2d/text/chip_texture.h"

#include <algorithm>

#include "host/gfx/image.h"
#include "host/gfx/texture.h"

namespace {

constexpr int kBorder = 1;
constexpr gfx::Color kClearWhite = 0x00FFFFFF;

}  // namespace

namespace qz2d {

ChipTexture::ChipTexture(int width, int height)
    : m_texture(gfx::Texture::Create({.width = width, .height = height, .filledOverTime = true})) {}

std::optional<gfx::Rect> ChipTexture::Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha) {
    const int outerWidth = width + 2 * kBorder;
    const int outerHeight = height + 2 * kBorder;
    if (!m_texture || outerWidth > m_texture->Width())
        return std::nullopt;
    if (m_x + outerWidth > m_texture->Width()) {
        m_x = 0;
        m_y += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_y + outerHeight > m_texture->Height())
        return std::nullopt;

    gfx::Image chip(outerWidth, outerHeight, kClearWhite);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            chip.At(x + kBorder, y + kBorder) |= gfx::Color{alpha[static_cast<std::size_t>(y) * pitch + x]} << 24;
    const gfx::Rect outer{m_x, m_y, m_x + outerWidth, m_y + outerHeight};
    m_texture->Write(outer, std::as_bytes(std::span(chip.pixels)));

    m_x += outerWidth;
    m_shelfHeight = std::max(m_shelfHeight, outerHeight);
    return gfx::Rect{outer.left + kBorder, outer.top + kBorder, outer.right - kBorder, outer.bottom - kBorder};
}

int ChipTexture::GetUsage() const {
    if (!m_texture)
        return 0;
    const int height = m_texture->Height();
    return m_y * kFullUsage / height + m_x * kFullUsage / m_texture->Width() * m_shelfHeight / height;
}

}  // namespace qz2d

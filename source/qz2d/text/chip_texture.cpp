#include "qz2d/text/chip_texture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "host/gfx/image.h"
#include "host/gfx/image/codecs.h"
#include "host/gfx/rects.h"
#include "host/gfx/texture.h"
#include "host/zel/memory.h"

namespace {

constexpr int kBorder = 1;
constexpr gfx::Color kClearWhite = 0x00FFFFFF;
/// The texture's height before its shelves need more.
constexpr int kFirstRows = 64;
constexpr int kAlphaShift = 24;
/// How much of the texture Prepare fills under its owner's lock at a time: a fraction of a millisecond.
constexpr int kTexelsPerStep = 1 << 17;

/// Room for the rectangle's texels, which the system gives fresh pages as they are filled.
std::vector<std::uint8_t> ReserveTexels(const gfx::Rect& rect) {
    std::vector<std::uint8_t> texels;
    texels.reserve(static_cast<std::size_t>(rect.Width()) * rect.Height() * sizeof(gfx::Color));
    zel::AdviseHugePages(texels.data(), texels.capacity());
    return texels;
}

}  // namespace

namespace qz2d {

ChipTexture::ChipTexture(int width, int height) : m_width(width), m_height(height) {
    if (!gfx::IsImageSize(width, height))
        return;
    m_rows = std::min(height, kFirstRows);
    // Room for the whole height, which the pages take only as rows are written: the copy then grows shelf by shelf
    // in place, and a taller texture moves none of it.
    m_alpha.reserve(static_cast<std::size_t>(m_width) * m_height);
}

const gfx::TexturePtr& ChipTexture::Fetch() {
    if (!IsUsable())
        return m_texture;
    if (!IsMade()) {
        if ((m_prepared.texture && m_prepared.texture->Height() == m_rows) ||
            (m_taller.texture && m_taller.texture->Height() == m_rows)) {
            while (!Prepare()) {
            }
        } else {
            gfx::TexturePtr taller = CreateTexture(m_rows);
            if (!taller)
                return m_texture;
            m_texture = std::move(taller);
            m_prepared = {};
            m_taller = {};
            m_unsent = {0, 0, m_width, m_writtenRows};
        }
    }
    WriteUnsent();
    return m_texture;
}

void ChipTexture::WriteUnsent() {
    if (m_unsent.IsEmpty())
        return;
    // Written straight into the rows that the texture keeps: a texture made taller is sent whole, and a copy of its
    // texels would be as much fresh memory again in the frame that draws it.
    const gfx::Rect unsent = std::exchange(m_unsent, {});
    std::vector<std::uint8_t> texels = ReserveTexels(unsent);
    AppendTexels(unsent, texels);
    m_texture->Write(unsent, std::move(texels));
}

bool ChipTexture::IsMade() const {
    return m_texture && m_texture->Height() == m_rows;
}

bool ChipTexture::Prepare() {
    if (!IsUsable() || IsMade()) {
        m_prepared = {};
        // The chips added to a texture in use: their texels are filled here, on the thread that prepares it.
        if (IsMade())
            WriteUnsent();
        return true;
    }
    if (m_taller.texture && m_taller.texture->Height() == m_rows) {
        // The taller texture made ahead is the one to be fetched now.
        if (!FillStep(m_taller))
            return false;
        m_texture = std::move(m_taller.texture);
        m_unsent = m_taller.added;
        m_taller = {};
        m_prepared = {};
        return true;
    }
    if (m_taller.texture && m_taller.texture->Height() < m_rows)
        m_taller = {};
    if (!m_prepared.texture || m_prepared.texture->Height() != m_rows) {
        m_prepared = MakePrepared(m_rows);
        if (!m_prepared.texture)
            return true;
        // What is added from here on goes to the texture after the rows that this fills.
        m_unsent = {};
    }
    if (!FillStep(m_prepared))
        return false;
    m_texture = std::move(m_prepared.texture);
    m_prepared = {};
    return true;
}

bool ChipTexture::PrepareTaller(int rows) {
    if (!IsUsable() || rows <= m_rows || rows > m_height)
        return true;
    if (!m_taller.texture || m_taller.texture->Height() != rows) {
        m_taller = MakePrepared(rows);
        if (!m_taller.texture)
            return true;
    }
    return m_taller.written || FillStep(m_taller);
}

ChipTexture::Prepared ChipTexture::MakePrepared(int rows) const {
    Prepared prepared{CreateTexture(rows), {}, m_writtenRows};
    if (prepared.texture)
        prepared.texels = ReserveTexels({0, 0, m_width, prepared.rows});
    return prepared;
}

bool ChipTexture::FillStep(Prepared& prepared) const {
    if (prepared.written)
        return true;
    const int rowBytes = m_width * static_cast<int>(sizeof(gfx::Color));
    const int filled = static_cast<int>(prepared.texels.size() / rowBytes);
    const int last = std::min(prepared.rows, filled + std::max(1, kTexelsPerStep / m_width));
    AppendTexels({0, filled, m_width, last}, prepared.texels);
    if (last < prepared.rows)
        return false;
    if (prepared.rows > 0)
        prepared.texture->Write({0, 0, m_width, prepared.rows}, std::move(prepared.texels));
    prepared.texels = {};
    prepared.written = true;
    return true;
}

void ChipTexture::AppendTexels(const gfx::Rect& rect, std::vector<std::uint8_t>& out) const {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(rect.Width()) * rect.Height() * sizeof(gfx::Color));
    std::uint8_t* texel = out.data() + at;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const auto row = m_alpha.begin() + static_cast<std::ptrdiff_t>(y) * m_width + rect.left;
        for (auto alpha = row; alpha != row + rect.Width(); ++alpha, texel += sizeof(gfx::Color)) {
            const gfx::Color color = *alpha ? kClearWhite | gfx::Color{**alpha} << kAlphaShift : gfx::Color{0};
            std::memcpy(texel, &color, sizeof color);
        }
    }
}

std::optional<gfx::Rect> ChipTexture::Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha) {
    const int outerWidth = width + 2 * kBorder;
    const int outerHeight = height + 2 * kBorder;
    if (!IsUsable() || outerWidth > m_width)
        return std::nullopt;
    if (m_x + outerWidth > m_width) {
        m_x = 0;
        m_y += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_y + outerHeight > m_height)
        return std::nullopt;
    if (m_y + outerHeight > m_rows)
        m_rows = RowsToHold(m_y + outerHeight);

    const gfx::Rect outer{m_x, m_y, m_x + outerWidth, m_y + outerHeight};
    m_alpha.resize(std::max(m_alpha.size(), static_cast<std::size_t>(m_width) * outer.bottom));
    for (int y = 0; y < outerHeight; ++y) {
        const auto row = m_alpha.begin() + static_cast<std::ptrdiff_t>(outer.top + y) * m_width + outer.left;
        const bool inside = y >= kBorder && y < kBorder + height;
        for (int x = 0; x < outerWidth; ++x) {
            const bool covered = inside && x >= kBorder && x < kBorder + width;
            row[x] = covered ? alpha[static_cast<std::size_t>(y - kBorder) * pitch + x - kBorder] : std::uint8_t{0};
        }
    }
    m_unsent = gfx::Union(m_unsent, outer);
    if (m_taller.texture)
        m_taller.added = gfx::Union(m_taller.added, outer);
    m_writtenRows = std::max(m_writtenRows, outer.bottom);

    m_x += outerWidth;
    m_shelfHeight = std::max(m_shelfHeight, outerHeight);
    return gfx::Rect{outer.left + kBorder, outer.top + kBorder, outer.right - kBorder, outer.bottom - kBorder};
}

gfx::TexturePtr ChipTexture::CreateTexture(int rows) const {
    // Its chips are drawn blended, and its patches are read for nothing else as they are written.
    return gfx::Texture::Create({.width = m_width, .height = rows, .drawnBlended = true});
}

void ChipTexture::ReserveRows(int rows) {
    if (!IsUsable() || rows <= m_rows)
        return;
    m_rows = RowsToHold(rows);
    // The copy's room for those rows, its pages touched here: the chips that reach them then take none in a frame.
    m_alpha.resize(std::max(m_alpha.size(), static_cast<std::size_t>(m_width) * m_rows));
}

int ChipTexture::RowsToHold(int rows) const {
    // Heights of powers of two keep the texture coordinates of a chip the same, in the rasteriser's arithmetic too, as
    // in a texture of the whole height.
    return std::min(static_cast<int>(std::bit_ceil(static_cast<unsigned>(rows))), m_height);
}

int ChipTexture::GetUsage() const {
    if (!IsUsable())
        return 0;
    return m_y * kFullUsage / m_height + m_x * kFullUsage / m_width * m_shelfHeight / m_height;
}

}  // namespace qz2d

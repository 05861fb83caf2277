#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/gfx/types.h"

namespace qz2d {

/// A texture of white glyph chips, filled shelf by shelf. A transparent border keeps each from its neighbours.
/// The texture is only as tall as its shelves: it doubles, up to the height that the set was given. A chip goes into
/// the set's own copy of the texels; the texture is made, or made taller, from the copy and given the chips added
/// since when it is fetched, so that shelves that fill over many layouts cost one write of the texture, not one each.
class ChipTexture {
public:
    ChipTexture(int width, int height);

    /// Where the picture went, without its border; nothing when there is no room.
    std::optional<gfx::Rect> Add(int width, int height, int pitch, std::span<const std::uint8_t> alpha);
    void Reset() { m_x = m_y = m_shelfHeight = 0; }

    /// The texture with every chip added so far. Null for a size that cannot be had.
    const gfx::TexturePtr& Fetch();
    /// Makes and writes a step of the texture that the next Fetch would make, new or taller, with every chip added so
    /// far; that Fetch then takes it and sends only the chips added since. False while rows are left for another
    /// step, so that a thread which fills it ahead of a frame need hold its owner's lock for one step at a time. A
    /// texture that is made already is written the chips added since, which the next Fetch then has.
    bool Prepare();
    /// The height that the texture grows to next: twice its own, or as tall as it may grow.
    int TallerRows() const { return std::min(m_rows * 2, m_height); }
    /// Makes and writes a step of a texture of that height, taller than the one to be fetched, with every chip added
    /// so far; the Fetch after the chips that make the texture that tall then takes it and sends only the chips added
    /// since. False while rows are left for another step; nothing once the texture to be fetched is that tall.
    bool PrepareTaller(int rows);
    /// Gives back a texture that PrepareTaller made and no Fetch took.
    void DropTaller() { m_taller = {}; }
    /// Makes the texture to be fetched at least that tall, in a power of two up to the height given, for an owner
    /// whose shelves are known to fill that many rows: the chip that reaches them then makes no taller texture, and
    /// writes into room of the copy made here.
    void ReserveRows(int rows);
    bool IsUsable() const { return m_rows > 0; }
    /// Whether the next Fetch makes no texture: one is made, ahead or by a Fetch, at the height that it would make.
    bool IsMade() const;
    /// The size that the fetched texture has, which chips' texture coordinates are in.
    int Width() const { return m_width; }
    int Height() const { return m_rows; }
    /// In hundredths of a percent of the height given.
    int GetUsage() const;

private:
    /// A texture that Prepare makes, and the texels of its rows that it has filled so far.
    struct Prepared {
        gfx::TexturePtr texture;
        std::vector<std::uint8_t> texels;
        int rows = 0;  ///< Those that it fills: the rows written when it began.
        bool written = false;
        /// The chips added since it began, which it is given when it is taken.
        gfx::Rect added;
    };

    /// The power of two rows that holds that many, up to the height given.
    int RowsToHold(int rows) const;
    gfx::TexturePtr CreateTexture(int rows) const;
    /// Fills a step of the prepared texture's rows from the copy, and writes them once all are filled: true then.
    bool FillStep(Prepared& prepared) const;
    /// Begins a prepared texture of that height.
    Prepared MakePrepared(int rows) const;

    /// Writes the chips that the texture has not been given yet into it.
    void WriteUnsent();
    /// Appends the texels of the copy's rectangle, packed.
    void AppendTexels(const gfx::Rect& rect, std::vector<std::uint8_t>& out) const;

    int m_width = 0;
    int m_height = 0;  ///< The most that the texture may grow to.
    int m_rows = 0;    ///< How tall the texture is to be.
    gfx::TexturePtr m_texture;
    Prepared m_prepared;
    /// One taller than the texture to be fetched, made ahead of the chips that need it.
    Prepared m_taller;
    /// Every texel by rows down to the lowest written, or to the rows reserved: its alpha, or none where nothing was
    /// written, which stays zero.
    std::vector<std::optional<std::uint8_t>> m_alpha;
    /// What the texture has not been given yet.
    gfx::Rect m_unsent;
    int m_writtenRows = 0;  ///< Below them the copy holds nothing.
    int m_x = 0, m_y = 0;
    int m_shelfHeight = 0;
};

/// All of something, in hundredths of a percent.
inline constexpr int kFullUsage = 10000;

}  // namespace qz2d

#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "host/glyph/font.h"
#include "qz2d/text/chip_texture.h"
#include "qz2d/text/glyph_table.h"
#include "qz2d/text/markup_parser.h"

namespace qz2d {

/// The font slots of a font set, with the metrics and the chip of every glyph that it has met. It only grows.
class GlyphCache final : public FontRenderScriptParser::IFonts {
public:
    using Character = FontRenderScriptParser::Character;

    struct Chip {
        gfx::Rect texels;       ///< Empty for a blank glyph, and for one that found no room.
        int left = 0, top = 0;  ///< From the top left of the glyph's cell.
    };

    GlyphCache(int capacity, int textureWidth, int textureHeight);

    void SetFont(int slot, std::string_view faceName, Charset charset);
    void Reset();
    bool RegisterPicture(int slot, int size, std::uint32_t code, int width, int height, int pitch,
                         std::span<const std::uint8_t> coverage);

    Charset GetCharset(int slot) const override { return m_slots[slot].charset; }
    CHARMETRICS GetCharMetrics(int slot, int size, bool stroked, std::uint32_t code) override;

    /// Rasterises the records' glyphs that have no chip yet. False when there was none.
    bool LoadFontChipTexture(std::span<const Character> records);
    /// Rasterises the records' glyphs that have no chip yet, and keeps them aside: a later LoadFontChipTexture takes
    /// them as they are, and gives them their chips in its own order.
    void PrepareGlyphs(std::span<const Character> records);
    const Chip* FindChip(const Character& record) const;
    /// True the first time that a text is drawn with a glyph that has no chip, so that it is logged once, not at every
    /// frame of every text: without a readable font no glyph gets one. Main thread.
    bool NoteGlyphWithoutChip() const { return !std::exchange(m_glyphWithoutChipNoted, true); }
    bool HasChips(std::span<const Character> records) const;

    /// Changes whenever the metrics of a glyph may have changed.
    std::uint32_t GetMetricsVersion() const { return m_metricsVersion; }
    /// While there is room, each glyph is measured once; after that, a glyph that found none at every layout.
    bool HasRoomForMetrics() const { return !m_glyphs.IsFull(); }

    const ChipTexture& GetChipTexture() const { return m_texture; }
    ChipTexture& GetChipTexture() { return m_texture; }
    int Count() const { return static_cast<int>(m_chips.Count()); }

private:
    struct Slot {
        std::string faceName;
        Charset charset = Charset::ShiftJis;
        std::map<int, std::unique_ptr<glyph::Font>> fonts;
        std::set<int> unloadableReported;  ///< The sizes without a font whose glyphs have been logged once.
    };

    struct Glyph {
        CHARMETRICS metrics;
        bool isPicture = false;
    };

    /// A glyph as it is really drawn: with the default font in place of an empty slot or an impossible size.
    struct GlyphId {
        int slot, size;
        std::uint32_t code;

        std::uint64_t Key(int weight = 0) const;
    };

    GlyphId Identify(int slot, int size, std::uint32_t code) const;
    glyph::Font* GetFontObject(const GlyphId& id);
    Glyph GetGlyph(const GlyphId& id);
    Chip Rasterize(const GlyphId& id, int weight, const CHARMETRICS& metrics);
    std::optional<gfx::Rect> AddChip(int width, int height, int pitch, std::span<const std::uint8_t> alpha);
    glyph::Coverage TakeCoverage(glyph::Font& font, const GlyphId& id, int weight);

    /// The last one holds the default font.
    std::array<Slot, kFontSlotCount + 1> m_slots;
    GlyphTable<Glyph> m_glyphs;
    GlyphTable<Chip> m_chips;
    /// Glyphs rasterised ahead of their chips, by their chips' keys.
    std::unordered_map<std::uint64_t, glyph::Coverage> m_prepared;
    ChipTexture m_texture;
    std::uint32_t m_metricsVersion = 0;
    mutable bool m_glyphWithoutChipNoted = false;
};

}  // namespace qz2d

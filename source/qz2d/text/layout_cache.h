#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/text/markup_parser.h"

namespace qz2d {

class GlyphCache;
struct GlyphStrips;

/// The layouts of the texts that a font set has drawn lately, so that a text that stays on the screen is parsed
/// once. A layout depends on the text and on the set's glyph metrics alone; the caller names the metrics by a
/// number that changes with them, and a change forgets every layout.
///
/// A forgotten layout leaves its room (the text, the records and the strips) to the next one stored, so that once the
/// cache has held as many layouts as a scene shows, storing one allocates nothing.
class LayoutCache {
public:
    using Character = FontRenderScriptParser::Character;

    struct Layout {
        std::vector<Character> records;
        TextBounds bounds;
        /// Every record had its chip when the layout was stored, and its glyphs need no loading.
        bool chipsLoaded = false;
        std::shared_ptr<const GlyphStrips> strips;  ///< Made then, where the chips were loaded.
    };

    LayoutCache();
    ~LayoutCache();

    /// Null for a text that has no layout under those metrics. It holds until the next Store or EndFrame.
    const Layout* Find(std::string_view text, std::uint32_t metrics);
    /// Whether a text that Find did not know is worth a layout of its own: it missed lately already. A text seen
    /// once, such as each figure of a rolling number, is laid out where it is drawn and costs no allocation.
    bool IsWorthStoring(std::string_view text);
    /// Under the metrics of the last Find, and gives the layout's strips, made from the glyphs where every record
    /// has its chip. A full cache stores nothing and gives none.
    std::shared_ptr<const GlyphStrips> Store(std::string_view text, std::span<const Character> records,
                                             const TextBounds& bounds, const GlyphCache& glyphs);
    /// Forgets the layouts that no draw has asked for in a while.
    void EndFrame();
    /// Makes the room of the first layouts that it will store, where it has none yet, as its first Store would.
    void Prepare();

    /// How many layouts it holds.
    std::size_t Count() const { return m_entries.size() - m_free.size(); }

private:
    struct Entry {
        std::string text;
        Layout layout;
        std::shared_ptr<GlyphStrips> strips;  ///< Kept while the entry is free, for the next layout's strips.
        std::uint32_t lastUse = 0;
        bool held = false;
    };

    using Slot = std::int32_t;
    static constexpr Slot kNoEntry = -1;

    /// The slot of the text's entry in the index, or the empty slot where it would go.
    std::size_t FindSlot(std::string_view text) const;
    Entry& TakeFreeEntry(std::size_t textBytes, std::size_t records);
    void MakeIndex();
    void MakeFreeEntries();
    void ForgetAll();
    void Reindex();

    /// Open addressing over the held entries, at most half full; rebuilt whenever entries are forgotten.
    std::vector<Slot> m_index;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_free;
    /// The hashes of the texts that missed lately, the oldest overwritten first.
    static constexpr std::size_t kMissesKept = 256;
    std::array<std::size_t, kMissesKept> m_misses{};
    std::size_t m_nextMiss = 0;
    std::uint32_t m_metrics = 0;
    std::uint32_t m_frame = 0;
};

}  // namespace qz2d

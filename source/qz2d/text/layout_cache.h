#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qz2d/text/markup_parser.h"

namespace qz2d {

struct GlyphStrips;

/// The layouts of the texts that a font set has drawn lately, so that a text that stays on the screen is parsed
/// once. A layout depends on the text and on the set's glyph metrics alone; the caller names the metrics by a
/// number that changes with them, and a change forgets every layout.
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

    /// Null for a text that has no layout under those metrics.
    const Layout* Find(std::string_view text, std::uint32_t metrics);
    /// Whether a text that Find did not know is worth a layout of its own: it missed lately already. A text seen
    /// once, such as each figure of a rolling number, is laid out where it is drawn and costs no allocation.
    bool IsWorthStoring(std::string_view text);
    /// Under the metrics of the last Find. A full cache stores nothing.
    void Store(std::string_view text, Layout layout);
    /// Forgets the layouts that no draw has asked for in a while.
    void EndFrame();

private:
    struct Entry {
        Layout layout;
        std::uint32_t lastUse = 0;
    };

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    static constexpr std::size_t kMissesKept = 256;

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> m_entries;
    /// The hashes of the texts that missed lately, the oldest overwritten first.
    std::array<std::size_t, kMissesKept> m_misses{};
    std::size_t m_nextMiss = 0;
    std::uint32_t m_metrics = 0;
    std::uint32_t m_frame = 0;
};

}  // namespace qz2d

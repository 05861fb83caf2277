/*
 * Turns records of slot, size, weight and code into measured glyphs and into chips packed in one
 * shared texture. Identify first maps a glyph to the font that really draws it, and the key made
 * from that serves the metrics, the chips and the coverage rasterised ahead alike. Fonts are
 * opened at first use. LoadFontChipTexture gives chips their places, while PrepareGlyphs only does
 * the rasterising early. A metrics version goes up when measures or chips already handed out may
 * no longer hold.
 */
#include "qz2d/text/glyph_cache.h"

#include <algorithm>

#include "host/zel/log.h"
#include "platform/math/numbers.h"
#include "qz2d/text/charset.h"

namespace {

constexpr char kLoaderCategory[] = "QZ2DXFontLoader";
constexpr char kChipCategory[] = "FontSet::LoadFontChipTexture";
constexpr int kDefaultSlot = qz2d::kFontSlotCount;
constexpr int kDefaultSize = 16;
constexpr int kSizeCount = 128;
constexpr int kLargestWeight = 48;
constexpr int kLargestChip = 256;
constexpr std::size_t kMaxFaceNameBytes = 31;

// The markup steps from line to line by the ascent alone, so the whole cell counts as ascent, or descenders would
// touch the next line. Glyphs stand this far above the cell's foot: the same at every size, to share a baseline.
constexpr int kBaselineLift = 2;

// A plain record counts as weight 0 whatever its weight field says, so all plain records of a
// glyph share one chip. The clamp also keeps the weight within its byte of the key.
int WeightOf(const qz2d::GlyphCache::Character& record) {
    return record.stroked ? std::clamp(record.weight, 0, kLargestWeight) : 0;
}

}  // namespace

namespace qz2d {

// The three lowest bytes hold slot, size and weight, with the code above them: slot 2, size 24,
// weight 3 and code 0x41 give 0x41031802. Each part must fit its byte, or two glyphs would share a
// key; Identify and WeightOf see to that.
std::uint64_t GlyphCache::GlyphId::Key(int weight) const {
    return std::uint64_t{code} << 24 | static_cast<std::uint32_t>(weight << 16 | size << 8 | slot);
}

GlyphCache::GlyphCache(int capacity, int textureWidth, int textureHeight)
    : m_glyphs(capacity), m_chips(capacity), m_texture(textureWidth, textureHeight) {
    m_slots[kDefaultSlot].faceName = FontFace::kBold;
}

void GlyphCache::SetFont(int slot, std::string_view faceName, Charset charset) {
    if (!InRange(slot, 0, kFontSlotCount))
        return;
    // The game's texts are in code page 932 whatever their face, and every face can draw them.
    m_slots[slot] = {std::string(platform::CutToBytes(faceName, kMaxFaceNameBytes)),
                     charset == Charset::Ansi ? Charset::ShiftJis : charset,
                     {}};
    // Keys name the slot but not its face, so glyphs kept from the former face would be served for
    // the new one. The glyphs and pictures of the other slots go too.
    Reset();
}

void GlyphCache::Reset() {
    ++m_metricsVersion;
    m_glyphs.Clear();
    m_chips.Clear();
    m_prepared.clear();
    m_texture.Reset();
    m_glyphWithoutChipNoted = false;
}

// A size of 200, or a slot without a face, becomes the default font at size 16 with the same code.
// Lookups and insertions both pass through here, so such records meet in one chip.
GlyphCache::GlyphId GlyphCache::Identify(int slot, int size, std::uint32_t code) const {
    if (!InRange(slot, 0, kFontSlotCount) || m_slots[slot].faceName.empty() || !InRange(size, 1, kSizeCount))
        return {kDefaultSlot, kDefaultSize, code};
    return {slot, size, code};
}

// The id must come from Identify, as its slot is used unchecked. A font that fails to open stays
// in the map as null, so the opening is neither repeated nor logged again for that size until
// SetFont replaces the slot.
glyph::Font* GlyphCache::GetFontObject(const GlyphId& id) {
    Slot& slot = m_slots[id.slot];
    const auto [entry, isNew] = slot.fonts.try_emplace(id.size);
    if (isNew) {
        entry->second = OpenFont(slot.faceName, id.size, slot.charset, false);
        if (!entry->second)
            zel_log_warning(kLoaderCategory, "GetTextMetrics() failed.");
    }
    return entry->second.get();
}

GlyphCache::Glyph GlyphCache::GetGlyph(const GlyphId& id) {
    if (const Glyph* known = m_glyphs.Find(id.Key()))
        return *known;
    Glyph measured;
    if (glyph::Font* font = GetFontObject(id)) {
        const std::optional<glyph::Metrics> found = font->Measure(id.code);
        if (!found)
            zel_log_warning(kLoaderCategory, "GetGlyphOutline(GGO_METRICS) failed. unknown character: %d",
                            static_cast<int>(id.code));
        const glyph::Metrics box = found.value_or(glyph::Metrics{});
        measured.metrics = {.blackBoxX = box.width,
                            .blackBoxY = box.height,
                            .originX = box.originX,
                            .originY = box.originY + kBaselineLift,
                            .cellIncX = box.advance,
                            .height = font->Height(),
                            .ascent = font->Height()};
    }
    m_glyphs.Insert(id.Key(), measured);
    return measured;
}

// A stroked glyph has the very outline of the plain one, so that an outline lies evenly around its text.
CHARMETRICS GlyphCache::GetCharMetrics(int slot, int size, bool, std::uint32_t code) {
    return GetGlyph(Identify(slot, size, code)).metrics;
}

const GlyphCache::Chip* GlyphCache::FindChip(const Character& record) const {
    return m_chips.Find(Identify(record.font, record.size, record.code).Key(WeightOf(record)));
}

bool GlyphCache::HasChips(std::span<const Character> records) const {
    return std::ranges::all_of(records, [&](const Character& record) { return FindChip(record) != nullptr; });
}

bool GlyphCache::LoadFontChipTexture(std::span<const Character> records) {
    bool anyNew = false;
    for (const Character& record : records) {
        // A chip that the table cannot hold would never be drawn.
        if (FindChip(record) || m_chips.IsFull())
            continue;
        const GlyphId id = Identify(record.font, record.size, record.code);
        const Glyph glyph = GetGlyph(id);
        // Without a font the glyph has no measure and nothing to draw; it is tried again at the next layout.
        if (!glyph.isPicture && !GetFontObject(id)) {
            if (m_slots[id.slot].unloadableReported.insert(id.size).second)
                zel_log_warning(kChipCategory, "LoadMetrics failed. 文字情報のロード失敗。変な文字がある？");
            continue;
        }
        const int weight = WeightOf(record);
        // A picture has no outline, so under a weight it takes a copy of the chip that
        // RegisterPicture stored under weight 0. That chip exists, since both tables receive a
        // picture together and are cleared together.
        m_chips.Insert(id.Key(weight),
                       glyph.isPicture ? *m_chips.Find(id.Key()) : Rasterize(id, weight, glyph.metrics));
        anyNew |= !glyph.isPicture;
    }
    return anyNew;
}

void GlyphCache::PrepareGlyphs(std::span<const Character> records) {
    for (const Character& record : records) {
        if (FindChip(record) || m_chips.IsFull())
            continue;
        const GlyphId id = Identify(record.font, record.size, record.code);
        const int weight = WeightOf(record);
        // Checked before rasterising, because `emplace` would notice the duplicate only after the
        // work was done.
        if (GetGlyph(id).isPicture || m_prepared.contains(id.Key(weight)))
            continue;
        if (glyph::Font* font = GetFontObject(id))
            m_prepared.emplace(id.Key(weight), font->Rasterize(id.code, weight));
    }
}

glyph::Coverage GlyphCache::TakeCoverage(glyph::Font& font, const GlyphId& id, int weight) {
    const auto prepared = m_prepared.find(id.Key(weight));
    if (prepared == m_prepared.end())
        return font.Rasterize(id.code, weight);
    glyph::Coverage coverage = std::move(prepared->second);
    m_prepared.erase(prepared);
    return coverage;
}

GlyphCache::Chip GlyphCache::Rasterize(const GlyphId& id, int weight, const CHARMETRICS& metrics) {
    glyph::Font* font = GetFontObject(id);
    glyph::Coverage coverage = font ? TakeCoverage(*font, id, weight) : glyph::Coverage{};
    if (coverage.levels.empty())
        return {};
    for (std::uint8_t& level : coverage.levels)
        level = static_cast<std::uint8_t>(level * 255 / glyph::kFullCoverage);
    // An oversized glyph loses its right and lower parts, but the pitch stays the full width: of
    // 300 columns the first 256 are kept, and rows still start 300 bytes apart.
    const auto texels = AddChip(std::min(coverage.width, kLargestChip), std::min(coverage.height, kLargestChip),
                                coverage.width, coverage.levels);
    if (!texels)
        zel_log_warning(kChipCategory, "テクスチャ容量不足");
    // Without room the chip is stored all the same, with empty texels, and the glyph stays undrawn
    // until Reset. The weight moves the chip up and left: ascent 24, originY 20 and weight 3 give
    // a top of 1 instead of 4.
    return {texels.value_or(gfx::Rect{}), metrics.originX - weight, metrics.ascent - metrics.originY - weight};
}

std::optional<gfx::Rect> GlyphCache::AddChip(int width, int height, int pitch, std::span<const std::uint8_t> alpha) {
    const int rowsBefore = m_texture.Height();
    const auto texels = m_texture.Add(width, height, pitch, alpha);
    // A taller texture gives every chip other texture coordinates.
    if (m_texture.Height() != rowsBefore)
        ++m_metricsVersion;
    return texels;
}

bool GlyphCache::RegisterPicture(int slot, int size, std::uint32_t code, int width, int height, int pitch,
                                 std::span<const std::uint8_t> coverage) {
    const GlyphId id = Identify(slot, size, code);
    // The last row needs no padding: width 20, height 3 and pitch 32 ask for 2 * 32 + 20 = 84
    // bytes.
    const bool isWhole = width > 0 && height > 0 && pitch >= width &&
                         coverage.size() >= static_cast<std::size_t>(pitch) * (height - 1) + width;
    // The default font takes only the pictures of its own size.
    if (!isWhole || id.size != size || m_chips.Find(id.Key()))
        return false;
    // Both tables are asked first, as a full one drops an insertion silently and the texels would
    // be spent for nothing.
    const bool canStore = !m_chips.IsFull() && !m_glyphs.IsFull();
    const auto texels = canStore ? AddChip(width, height, pitch, coverage) : std::nullopt;
    if (!texels) {
        zel_log_warning("FontSet::RegisterExChip", "フォントチップバッファがいっぱい");
        return false;
    }
    const CHARMETRICS metrics{width, height, 0, height - 1, width, size, size};
    ++m_metricsVersion;
    // The code may have been measured as a font glyph already; this entry then hides the older
    // one.
    m_glyphs.Insert(id.Key(), {metrics, true});
    m_chips.Insert(id.Key(), {*texels, 0, metrics.ascent - metrics.originY});
    return true;
}

}  // namespace qz2d

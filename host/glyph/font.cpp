#include "host/glyph/font.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "host/glyph/face_table.h"
#include "host/glyph/font_file.h"
#include "host/glyph/outline.h"
#include "host/zel/log.h"

#include FT_OUTLINE_H

namespace glyph {
namespace {

constexpr int kLargestSize = 1024;
constexpr int kLargestPen = 256;
/// A glyph's black box may be this many times the size; a larger one is damaged, and drawing it would take as long
/// as its area.
constexpr int kLargestGlyphInSizes = 4;

// Every face gets the same cell, with the baseline of East Asian type. The fonts' own line metrics leave so much
// room for stacked accents that a text would come out at two thirds of its size.
constexpr float kAscentShare = 0.88f;

/// Logs once a file whose glyphs are left out for their size.
void LogOversized(const std::string& path) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    const std::scoped_lock lock(mutex);
    if (logged.insert(path).second)
        zel_log_warning("glyph",
                        "font file %s holds glyphs more than %d times as large as their size; they are left out",
                        path.c_str(), kLargestGlyphInSizes);
}

/// A glyph in its face's slot, whose instance is locked meanwhile.
struct LoadedGlyph {
    std::optional<FontFile::Held> held;
    FT_GlyphSlot slot = nullptr;
    int advance = 0;
};

class OutlineFont final : public Font {
public:
    OutlineFont(const FontRequest& request, std::shared_ptr<const FaceTable> table, const FaceSource& source,
                FontFilePtr file)
        : m_size(request.size),
          m_codePage(request.codePage),
          m_fixedPitch(request.fixedPitch),
          m_table(std::move(table)),
          m_source(source),
          m_file(std::move(file)) {}

    int Height() const override { return m_size; }
    int Ascent() const override { return static_cast<int>(std::lround(static_cast<float>(m_size) * kAscentShare)); }

    std::optional<Metrics> Measure(unsigned code) override {
        const LoadedGlyph loaded = Load(code);
        if (!loaded.slot)
            return std::nullopt;
        Metrics metrics = MeasureOutline(loaded.slot->outline);
        metrics.advance = loaded.advance;
        return metrics;
    }

    Coverage Rasterize(unsigned code, int penWidth) override {
        const LoadedGlyph loaded = Load(code);
        if (!loaded.slot)
            return {};
        return RasterizeOutline(loaded.slot->library, loaded.slot->outline, std::clamp(penWidth, 0, kLargestPen));
    }

private:
    LoadedGlyph Load(unsigned code) {
        const char32_t character = zel::ToCodePoint(code, m_codePage);
        if (character == 0)
            return {};
        if (LoadedGlyph own = LoadFrom(*m_file, m_source, character, code); own.slot)
            return own;
        std::call_once(m_fallbackOnce, [this] { m_fallback = InstallFont(m_table->fallback.path); });
        return m_fallback ? LoadFrom(*m_fallback, m_table->fallback, character, code) : LoadedGlyph{};
    }

    LoadedGlyph LoadFrom(FontFile& file, const FaceSource& from, char32_t character, unsigned code) const {
        LoadedGlyph loaded{file.Hold()};
        const FT_Face face = loaded.held->Face(from.index);
        const FT_UInt index = face ? FT_Get_Char_Index(face, character) : 0;
        const float em = static_cast<float>(m_size * kSubpixels) * m_source.scale;
        if (index == 0 || FT_Set_Char_Size(face, std::lround(em * m_source.width), std::lround(em), 0, 0) != 0 ||
            FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return {};
        const Metrics box = MeasureOutline(face->glyph->outline);
        if (std::max(box.width, box.height) > kLargestGlyphInSizes * m_size) {
            LogOversized(from.path);
            return {};
        }
        loaded.slot = face->glyph;
        loaded.advance = FitAdvance(*loaded.slot, code);
        return loaded;
    }

    /// Advances are whole pixels. The glyph is centred in its own, so that the gaps stay even.
    int FitAdvance(FT_GlyphSlotRec& slot, unsigned code) const {
        constexpr float kFixedOne = 65536;
        const float natural = static_cast<float>(slot.linearHoriAdvance) / kFixedOne;
        const int advance = m_fixedPitch ? (m_size + 1) / 2 * (code > 0xFF ? 2 : 1) : std::lround(natural);
        const float spare = static_cast<float>(advance) - natural;
        if (spare < -1) {
            const FT_Matrix narrow{std::lround(static_cast<float>(advance) / natural * kFixedOne), 0, 0,
                                   static_cast<FT_Fixed>(kFixedOne)};
            FT_Outline_Transform(&slot.outline, &narrow);
        } else {
            FT_Outline_Translate(&slot.outline, std::lround(spare / 2 * kSubpixels), 0);
        }
        return advance;
    }

    const int m_size;
    const zel::CodePage m_codePage;
    const bool m_fixedPitch;
    const std::shared_ptr<const FaceTable> m_table;
    const FaceSource& m_source;
    const FontFilePtr m_file;
    // The fallback is large, so it is read only for a character that needs it.
    std::once_flag m_fallbackOnce;
    FontFilePtr m_fallback;
};

}  // namespace

std::unique_ptr<Font> Font::Create(const FontRequest& request) {
    auto table = FaceTable::Get();
    if (!table || request.size < 1 || request.size > kLargestSize)
        return nullptr;
    // A face whose file cannot be read is drawn with the default face, or else with the fallback.
    const FaceSource& asked = request.fixedPitch ? table->fixedPitch : table->Find(zel::ToUtf8(request.face));
    for (const FaceSource* source : {&asked, &table->standard, &table->fallback}) {
        if (FontFilePtr file = InstallFont(source->path))
            return std::make_unique<OutlineFont>(request, std::move(table), *source, std::move(file));
    }
    return nullptr;
}

}  // namespace glyph

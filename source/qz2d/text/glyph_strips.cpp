/*
 * Turns laid-out records into coloured, textured vertices that join into one triangle strip. The
 * chip of a record is looked up in the glyph cache, then scaled, turned and moved to its place in
 * the text. Texture coordinates depend on the texture's present size, so FillGlyphStrips stores
 * the cache's metrics version beside the vertices, to tell how long they hold.
 */
#include "qz2d/text/glyph_strips.h"

#include <cmath>

#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/math/angles.h"
#include "qz2d/text/glyph_cache.h"
#include "qz2d/text/text_queue.h"

using QZ2D::PointF;

namespace {

/// Pixel centres lie on whole numbers: a glyph's quad starts half a pixel before, so that its texels meet pixels.
constexpr float kHalfPixel = 0.5f;
/// Of a glyph's height, where its two middle colours meet.
constexpr float kMiddle = 0.5f;

// Clearing the lowest bit of each byte keeps the halving from spilling into the byte below. The
// result rounds down: 0xFF and 0x01 give 0x7F, and two bytes of 0xFF give 0xFE.
gfx::Color Mean(gfx::Color a, gfx::Color b) {
    constexpr gfx::Color kEvenBytes = 0xFEFEFEFE;
    return (a & kEvenBytes) / 2 + (b & kEvenBytes) / 2;
}

const qz2d::GlyphCache::Chip* FindChipOrWarn(const FontRenderScriptParser::Character& record,
                                             const qz2d::GlyphCache& glyphs) {
    const qz2d::GlyphCache::Chip* chip = glyphs.FindChip(record);
    if (!chip && glyphs.NoteGlyphWithoutChip())
        zel_log_warning("QZ2DXFontScriptParser", "文字がロードされてない");
    return chip;
}

}  // namespace

namespace qz2d {

void AppendGlyphStrips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs,
                       std::vector<gfx::TexturedVertex>& out) {
    const ChipTexture& texture = glyphs.GetChipTexture();
    const auto toU = [&](int x) { return static_cast<float>(x) / static_cast<float>(texture.Width()); };
    const auto toV = [&](int y) { return static_cast<float>(y) / static_cast<float>(texture.Height()); };

    for (const FontRenderScriptParser::Character& record : records) {
        const GlyphCache::Chip* chip = FindChipOrWarn(record, glyphs);
        if (!chip || chip->texels.IsEmpty())
            continue;

        const TextTransform toText(record.scaleX, record.scaleY, record.rotation * platform::kRadiansPerDegree,
                                   {record.x - kHalfPixel, record.y - kHalfPixel});
        const gfx::Rect& texels = chip->texels;
        // `down` runs from 0 at the top edge to 1 at the bottom.
        const auto addEdge = [&](float down, gfx::Color color) {
            const float y = static_cast<float>(chip->top) + static_cast<float>(texels.Height()) * down;
            const float v = std::lerp(toV(texels.top), toV(texels.bottom), down);
            for (const int x : {0, texels.Width()}) {
                const PointF point = toText({static_cast<float>(chip->left + x), y});
                out.push_back({point.x, point.y, 0, color, toU(texels.left + x), v});
            }
        };
        const auto [top, bottom, givenUpper, givenLower] = record.colors;
        // A middle colour of 0 counts as not given.
        const gfx::Color upper = givenUpper != 0 ? givenUpper : Mean(top, bottom);

        // The first and the last vertex are doubled, which joins the glyphs of a strip with empty triangles.
        const std::size_t first = out.size();
        // Keeps the place of the doubled first vertex, whose value is known only once the top edge
        // is added. The glyph's ten vertices are an even number, so the next glyph starts with the
        // same winding.
        out.emplace_back();
        addEdge(0, top);
        // Two edges lie at the same height, so the colour can step there. With only the lower
        // middle colour given, the upper half runs from the top colour to the mean, and the lower
        // half from the given colour to the bottom one.
        addEdge(kMiddle, upper);
        addEdge(kMiddle, givenLower != 0 ? givenLower : upper);
        addEdge(1, bottom);
        out[first] = out[first + 1];
        out.push_back(out.back());
    }
}

void WarnOfGlyphsWithoutChips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs) {
    for (const FontRenderScriptParser::Character& record : records)
        FindChipOrWarn(record, glyphs);
}

bool FillGlyphStrips(std::span<const FontRenderScriptParser::Character> records, const GlyphCache& glyphs,
                     GlyphStrips& strips) {
    // On failure the old vertices and their version stay as they were.
    if (!glyphs.GetChipTexture().IsUsable())
        return false;
    strips.metricsVersion = glyphs.GetMetricsVersion();
    strips.vertices.clear();
    AppendGlyphStrips(records, glyphs, strips.vertices);
    return true;
}

}  // namespace qz2d

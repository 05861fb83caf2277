#include "host/glyph/outline.h"

#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>

namespace glyph {
namespace {

constexpr int kOpaque = 255;

int FloorPixel(FT_Pos position) {
    return static_cast<int>(position >> 6);
}

int CeilPixel(FT_Pos position) {
    return FloorPixel(position + kSubpixels - 1);
}

/// Raises each level to what the outline covers.
void Unite(Coverage& coverage, FT_Library library, FT_Outline& outline) {
    std::vector<std::uint8_t> alpha(coverage.levels.size());
    FT_Bitmap bitmap{};
    bitmap.rows = coverage.height;
    bitmap.width = coverage.width;
    bitmap.pitch = coverage.width;
    bitmap.buffer = alpha.data();
    bitmap.num_grays = kOpaque + 1;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(library, &outline, &bitmap);
    for (std::size_t i = 0; i < alpha.size(); ++i)
        coverage.levels[i] = std::max<int>(coverage.levels[i], (alpha[i] * kFullCoverage + kOpaque / 2) / kOpaque);
}

// The pen's outer border alone joins a thin stroke to the fill without a seam, but can leave a hole where a wide
// pen closes a counter; the whole stroke covers those.
void UniteStroke(Coverage& coverage, FT_Library library, FT_Outline& outline, int penWidth) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0)
        return;
    FT_Stroker_Set(stroker, penWidth * kSubpixels / 2, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_UInt points = 0, contours = 0;
    FT_Outline stroke;
    if (FT_Stroker_ParseOutline(stroker, &outline, false) == 0 &&
        FT_Stroker_GetCounts(stroker, &points, &contours) == 0 &&
        FT_Outline_New(library, points, static_cast<FT_Int>(contours), &stroke) == 0) {
        stroke.n_points = stroke.n_contours = 0;
        FT_Stroker_ExportBorder(stroker, FT_Outline_GetOutsideBorder(&outline), &stroke);
        Unite(coverage, library, stroke);
        FT_Stroker_ExportBorder(stroker, FT_Outline_GetInsideBorder(&outline), &stroke);
        Unite(coverage, library, stroke);
        FT_Outline_Done(library, &stroke);
    }
    FT_Stroker_Done(stroker);
}

}  // namespace

Metrics MeasureOutline(const FT_Outline& outline) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    if (outline.n_points == 0)
        return {};
    const int left = FloorPixel(box.xMin);
    const int top = CeilPixel(box.yMax);
    return {.width = CeilPixel(box.xMax) - left, .height = top - FloorPixel(box.yMin), .originX = left, .originY = top};
}

Coverage RasterizeOutline(FT_Library library, FT_Outline& outline, int penWidth) {
    const Metrics box = MeasureOutline(outline);
    if (box.width == 0 || box.height == 0)
        return {};
    Coverage coverage{box.width + 2 * penWidth, box.height + 2 * penWidth, {}};
    coverage.levels.resize(static_cast<std::size_t>(coverage.width) * coverage.height);
    FT_Outline_Translate(&outline, (penWidth - box.originX) * kSubpixels,
                         (penWidth + box.height - box.originY) * kSubpixels);
    Unite(coverage, library, outline);
    if (penWidth > 0)
        UniteStroke(coverage, library, outline, penWidth);
    return coverage;
}

}  // namespace glyph

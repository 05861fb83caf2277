#include "tools/content/raster/slices.h"

#include <algorithm>

namespace content {
namespace {

/// Each further piece is a further quad in every frame, so small savings are not taken.
constexpr int kShortestRun = 128;
constexpr int kLeastPixelsSaved = 16384;
/// Windows are the cells of a square grid, about this many along the longer side. Neighbouring
/// cells share their corners, which keeps their edges watertight when the picture is turned.
constexpr int kWindowCells = 24;
constexpr int kLeastCellSide = 4;
/// A piece is drawn through windows only when they leave out at least this share of it.
constexpr float kLeastShareSpared = 0.25f;

struct Span {
    int start = 0;
    int length = 0;
    bool stretched = false;
};

/// `repeats[i]` tells whether line i equals line i - 1; a line is `breadth` pixels long.
std::vector<Span> CutAxis(const std::vector<char>& repeats, int breadth) {
    const auto count = static_cast<int>(repeats.size());
    Span run, longest;
    for (int i = 0; i < count; ++i) {
        run = i > 0 && repeats[i] ? Span{run.start, run.length + 1, true} : Span{i, 1, true};
        if (run.length > longest.length)
            longest = run;
    }
    if (longest.length == count)
        return {longest};
    if (longest.length < kShortestRun || longest.length * breadth < kLeastPixelsSaved)
        return {{0, count, false}};
    const int end = longest.start + longest.length;
    std::vector<Span> spans{{0, longest.start, false}, longest, {end, count - end, false}};
    std::erase_if(spans, [](const Span& span) { return span.length == 0; });
    return spans;
}

/// Whether each column holds ink or lies beside it, in the rows from `top` to `bottom`.
std::vector<char> ColumnsNearInk(const Bitmap& bitmap, int top, int bottom) {
    std::vector<char> ink(bitmap.width, false);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < bitmap.width; ++x)
            ink[x] = ink[x] || bitmap.At(x, y) != 0;
    }
    std::vector<char> near(bitmap.width, false);
    for (int x = 0; x < bitmap.width; ++x)
        near[x] = ink[x] || (x > 0 && ink[x - 1]) || (x + 1 < bitmap.width && ink[x + 1]);
    return near;
}

}  // namespace

std::vector<PixelRect> InkWindows(const Bitmap& bitmap, float pixelArea) {
    const int longer = std::max(bitmap.width, bitmap.height);
    const int cell = std::max(kLeastCellSide, (longer + kWindowCells - 1) / kWindowCells);
    std::vector<PixelRect> windows;
    long long covered = 0;
    for (int top = 0; top < bitmap.height; top += cell) {
        const int bottom = std::min(top + cell, bitmap.height);
        // A row beside the cell's own counts too: a pixel left out must lie a pixel away from ink.
        const std::vector<char> near =
            ColumnsNearInk(bitmap, std::max(top - 1, 0), std::min(bottom + 1, bitmap.height));
        for (int left = 0; left < bitmap.width; left += cell) {
            const int right = std::min(left + cell, bitmap.width);
            if (std::any_of(near.begin() + left, near.begin() + right, [](char marked) { return marked; })) {
                windows.push_back({left, top, right - left, bottom - top});
                covered += static_cast<long long>(right - left) * (bottom - top);
            }
        }
    }
    const auto whole = static_cast<long long>(bitmap.width) * bitmap.height;
    const long long spared = whole - covered;
    if (static_cast<float>(spared) < kLeastShareSpared * static_cast<float>(whole) ||
        static_cast<float>(spared) * pixelArea < kLeastPixelsSaved)
        return {};
    return windows;
}

std::vector<Slice> CutIntoSlices(const Bitmap& drawing, float pixelArea) {
    // The clear pixel left around the ink smooths its edge when the picture is turned or scaled.
    const PixelRect ink = InkBounds(drawing, 1);
    if (ink.width == 0)
        return {};
    const Bitmap bitmap = Crop(drawing, ink);

    std::vector<char> columnRepeats(ink.width, true), rowRepeats(ink.height, true);
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (x > 0 && bitmap.At(x, y) != bitmap.At(x - 1, y))
                columnRepeats[x] = false;
            if (y > 0 && bitmap.At(x, y) != bitmap.At(x, y - 1))
                rowRepeats[y] = false;
        }
    }

    std::vector<Slice> slices;
    const std::vector<Span> columns = CutAxis(columnRepeats, ink.height);
    for (const Span& row : CutAxis(rowRepeats, ink.width)) {
        for (const Span& column : columns) {
            Bitmap piece = Crop(bitmap, {column.start, row.start, column.stretched ? 1 : column.length,
                                         row.stretched ? 1 : row.length});
            if (InkBounds(piece).width == 0)
                continue;
            std::vector<PixelRect> windows;
            if (!column.stretched && !row.stretched)
                windows = InkWindows(piece, pixelArea);
            slices.push_back({std::move(piece),
                              {ink.x + column.start, ink.y + row.start, column.length, row.length},
                              std::move(windows)});
        }
    }
    return slices;
}

}  // namespace content

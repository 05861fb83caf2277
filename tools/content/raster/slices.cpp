#include "tools/content/raster/slices.h"

#include <algorithm>

namespace content {
namespace {

/// Each further piece is a further quad in every frame, so small savings are not taken.
constexpr int kShortestRun = 128;
constexpr int kLeastPixelsSaved = 16384;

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

}  // namespace

std::vector<Slice> CutIntoSlices(const Bitmap& drawing) {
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
            if (InkBounds(piece).width > 0)
                slices.push_back(
                    {std::move(piece), {ink.x + column.start, ink.y + row.start, column.length, row.length}});
        }
    }
    return slices;
}

}  // namespace content

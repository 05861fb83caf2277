#include "host/vem/opaque_parts.h"

#include <algorithm>
#include <cstdint>

namespace vem {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
/// Only large pictures hide enough to be worth the scan.
constexpr int kLeastSide = 128;
/// Texels between a box and anything that is not opaque: a smooth filter reads a texel and a half round the point
/// it samples, and an anisotropic one a little further.
constexpr int kSampledMargin = 4;
constexpr int kMostParts = 16;

struct Span {
    int left = 0, right = 0;
    bool Empty() const { return right <= left; }
};

/// Where the run of opaque texels that begins at `x` ends. Whole blocks are checked at once: large pictures are
/// mostly opaque.
int OpaqueRunEnd(const std::uint32_t* row, int x, int width) {
    constexpr int kBlock = 8;
    for (; x + kBlock <= width; x += kBlock) {
        std::uint32_t all = kOpaque;
        for (int i = 0; i < kBlock; ++i)
            all &= row[x + i];
        if ((all & kOpaque) != kOpaque)
            break;
    }
    while (x < width && (row[x] & kOpaque) == kOpaque)
        ++x;
    return x;
}

/// The longest run of opaque texels in a row, narrowed by the margin.
Span OpaqueRun(const std::uint32_t* row, int width) {
    Span longest;
    for (int x = 0; x < width;) {
        if ((row[x] & kOpaque) != kOpaque) {
            ++x;
            continue;
        }
        const int end = OpaqueRunEnd(row, x, width);
        if (end - x > longest.right - longest.left)
            longest = {x, end};
        x = end;
    }
    return {longest.left + kSampledMargin, longest.right - kSampledMargin};
}

Span Intersect(Span a, Span b) {
    return {std::max(a.left, b.left), std::min(a.right, b.right)};
}

/// Rows of an image, from `top` to before `end`.
struct Block {
    int top = 0, end = 0;
    int Height() const { return end - top; }
};

/// Of each row of the image, the opaque texels that it and the rows within the margin above and below share; none in
/// the margin at the top and the foot.
std::vector<Span> SampledRuns(const format::Image& image, const format::Page& page, const void* pixels) {
    const auto* texels = static_cast<const std::uint32_t*>(pixels);
    std::vector<Span> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = OpaqueRun(texels + static_cast<std::size_t>(image.y + y) * page.width + image.x, image.width);
    std::vector<Span> sampled(image.height);
    for (int y = kSampledMargin; y < image.height - kSampledMargin; ++y) {
        sampled[y] = rows[y];
        for (int near = y - kSampledMargin; near <= y + kSampledMargin; ++near)
            sampled[y] = Intersect(sampled[y], rows[near]);
    }
    return sampled;
}

/// The tallest block of rows that all share opaque texels.
Block TallestBlock(const std::vector<Span>& sampled) {
    const int height = static_cast<int>(sampled.size());
    Block tallest;
    for (int top = 0; top < height;) {
        int end = top;
        for (Span shared = sampled[top]; end < height && !Intersect(shared, sampled[end]).Empty(); ++end)
            shared = Intersect(shared, sampled[end]);
        if (end - top > tallest.Height())
            tallest = {top, end};
        top = std::max(end, top + 1);
    }
    return tallest;
}

/// Boxes that share the block's foot, each taller and no wider than the one before, up to its top.
std::vector<Rect> NestedSteps(const std::vector<Span>& sampled, const Block& block, int width) {
    std::vector<Rect> parts;
    Span shared{0, width};
    int step = kMostParts - 1;
    for (int y = block.end - 1; y >= block.top; --y) {
        shared = Intersect(shared, sampled[y]);
        const int stepTop = block.top + block.Height() * step / kMostParts;
        if (y > stepTop)
            continue;
        parts.push_back({shared.left, y, shared.right - shared.left, block.end - y});
        --step;
    }
    std::ranges::reverse(parts);
    return parts;
}

}  // namespace

bool IsWhollyOpaque(const format::Image& image, const format::Page& page, const void* pixels) {
    const auto* texels = static_cast<const std::uint32_t*>(pixels);
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = texels + static_cast<std::size_t>(image.y + y) * page.width + image.x;
        if (OpaqueRunEnd(row, 0, image.width) < image.width)
            return false;
    }
    return image.width > 0 && image.height > 0;
}

std::vector<Rect> FindOpaqueParts(const format::Image& image, const format::Page& page, const void* pixels) {
    if (image.width < kLeastSide || image.height < kLeastSide)
        return {};
    const std::vector<Span> sampled = SampledRuns(image, page, pixels);
    const Block block = TallestBlock(sampled);
    if (block.Height() < kLeastSide)
        return {};
    return NestedSteps(sampled, block, image.width);
}

}  // namespace vem

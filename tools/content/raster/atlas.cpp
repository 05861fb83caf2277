/*
 * Packs pictures onto pages and produces the pixel bytes of each page. PackAtlas goes through the
 * pictures from tallest to shortest, gives large ones a page of their own and has Shelves place
 * the others in rows. Windows, which show part of another picture, then get their position from
 * that picture. Pixels are copied last, because pages still grow while pictures are being placed.
 */
#include "tools/content/raster/atlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

namespace content {
namespace {

constexpr int kPageSide = 2048;
/// Repeated edge pixels around each picture, which keep its neighbours out of bilinear samples.
constexpr int kBorder = 2;
/// A picture of this many pixels would waste more in a shelf than a page of its own costs.
constexpr int kLargeArea = 700 * 700;

// A window shares the page of the picture it lies in, so it is never given one. The border counts
// towards the limit: a side of 2045 needs 2049 pixels and no longer fits a shelf page.
bool NeedsOwnPage(const Draft::Picture& picture) {
    const Bitmap& bitmap = picture.bitmap;
    return !picture.IsWindow() && (picture.ownPage || bitmap.width * bitmap.height >= kLargeArea ||
                                   std::max(bitmap.width, bitmap.height) + 2 * kBorder > kPageSide);
}

/// Rows of pictures, tallest first; each picture goes into the first row with room for it.
class Shelves {
public:
    Shelves(format::Package& package, int pageWidth) : m_package(package), m_pageWidth(pageWidth) {}

    // Checks the width only, so pictures must arrive in order of falling height: then each open
    // shelf is at least as tall as the picture. A taller latecomer would run into the shelf below.
    void Place(format::Image& image) {
        const int width = image.width + 2 * kBorder;
        auto shelf = std::ranges::find_if(m_shelves, [&](const Shelf& s) { return s.used + width <= m_pageWidth; });
        if (shelf == m_shelves.end())
            shelf = m_shelves.insert(shelf, Open(image.height + 2 * kBorder));
        image.page = shelf->page;
        // The stored position is that of the picture itself, inside its border: on a shelf used up
        // to 104, x is 106 and the border starts at 104.
        image.x = shelf->used + kBorder;
        image.y = shelf->top + kBorder;
        shelf->used += width;
        // A page grows only as wide as its longest shelf, which may be less than the width
        // allowed.
        int& pageWidth = m_package.pages[shelf->page].width;
        pageWidth = std::max(pageWidth, shelf->used);
    }

private:
    struct Shelf {
        int page = 0, top = 0, used = 0;
    };

    Shelf Open(int height) {
        // The page comes from the last shelf, not from the end of the package's pages, since pages
        // for single large pictures may have been added in between.
        int page = m_shelves.empty() ? -1 : m_shelves.back().page;
        if (page < 0 || m_package.pages[page].height + height > kPageSide) {
            page = static_cast<int>(m_package.pages.size());
            m_package.pages.emplace_back();
        }
        const int top = m_package.pages[page].height;
        m_package.pages[page].height += height;
        return {page, top, 0};
    }

    format::Package& m_package;
    int m_pageWidth;
    std::vector<Shelf> m_shelves;
};

/// About square when the pictures need less than a page.
int ChoosePageWidth(const std::vector<Draft::Picture>& pictures) {
    double area = 0;
    int widest = 0;
    for (const Draft::Picture& picture : pictures) {
        if (NeedsOwnPage(picture) || picture.IsWindow())
            continue;
        const int width = picture.bitmap.width + 2 * kBorder;
        area += width * (picture.bitmap.height + 2 * kBorder);
        widest = std::max(widest, width);
    }
    // The root of the area is rounded up to a power of two: 90000 gives 300, then 512. The clamp
    // makes room for the widest picture. NeedsOwnPage has already kept out those too wide for a
    // page, so the lower bound cannot pass the upper one.
    const auto side = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::sqrt(area))));
    return std::clamp(side, widest, kPageSide);
}

// Walks over the picture and its border, and clamps the source position so that the border repeats
// the nearest edge pixel: two pixels left of the picture still reads column 0. The page's edges
// cut the walk short, so a picture that fills its own page gets no border.
void CopyToPage(const Bitmap& bitmap, const format::Image& image, const format::Page& page, std::string& bytes) {
    const std::vector<std::uint32_t> pixels = StraightPixels(bitmap);
    const int right = std::min(image.x + image.width + kBorder, page.width);
    const int bottom = std::min(image.y + image.height + kBorder, page.height);
    for (int y = std::max(image.y - kBorder, 0); y < bottom; ++y) {
        const std::uint32_t* row = &pixels[std::clamp(y - image.y, 0, image.height - 1) * image.width];
        for (int x = std::max(image.x - kBorder, 0); x < right; ++x) {
            std::memcpy(&bytes[(static_cast<std::size_t>(y) * page.width + x) * sizeof *row],
                        row + std::clamp(x - image.x, 0, image.width - 1), sizeof *row);
        }
    }
}

}  // namespace

std::vector<std::string> PackAtlas(const std::vector<Draft::Picture>& pictures, format::Package& package) {
    // Image i belongs to picture i, and the steps below index both lists alike, so the package
    // must come in without images.
    for (const Draft::Picture& picture : pictures)
        package.images.push_back({.name = picture.name, .width = picture.Width(), .height = picture.Height()});

    std::vector<std::size_t> tallestFirst(pictures.size());
    std::iota(tallestFirst.begin(), tallestFirst.end(), 0);
    // Stable, so pictures of equal height keep their given order and the same input gives the same
    // pages.
    std::ranges::stable_sort(tallestFirst, std::greater(), [&](std::size_t i) { return pictures[i].bitmap.height; });
    Shelves shelves(package, ChoosePageWidth(pictures));
    for (const std::size_t i : tallestFirst) {
        format::Image& image = package.images[i];
        if (pictures[i].IsWindow())
            continue;
        if (NeedsOwnPage(pictures[i])) {
            image.page = static_cast<int>(package.pages.size());
            package.pages.push_back({image.width, image.height});
        } else {
            shelves.Place(image);
        }
    }

    // Needs the final places of the whole pictures, hence a pass of its own. A window at (10, 20)
    // in a picture at (102, 2) lands at (112, 22).
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (const Draft::Picture& picture = pictures[i]; picture.IsWindow()) {
            const format::Image& whole = package.images[picture.within];
            format::Image& image = package.images[i];
            image.page = whole.page;
            image.x = whole.x + picture.window.x;
            image.y = whole.y + picture.window.y;
        }
    }

    static_assert(std::endian::native == std::endian::little, "an ARGB word must be the bytes B, G, R, A");
    std::vector<std::string> files;
    for (const format::Page& page : package.pages)
        files.emplace_back(sizeof(std::uint32_t) * page.width * page.height, '\0');
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const format::Image& image = package.images[i];
        // A window's pixels are already there as part of the picture around it.
        if (!pictures[i].IsWindow())
            CopyToPage(pictures[i].bitmap, image, package.pages[image.page], files[image.page]);
    }
    return files;
}

}  // namespace content

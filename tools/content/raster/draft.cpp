/*
 * Collects the pictures, symbols and filters of a package in three lists and turns them into the
 * bytes of its archive. A thing's index is its position in its list, and since nothing is removed
 * or reordered, an index given by Add stays good. WritePackageArchive copies the symbols and
 * filters into a package, hands the pictures to PackAtlas, and writes only once validation has
 * found no fault.
 */
#include "tools/content/raster/draft.h"

#include <algorithm>
#include <stdexcept>

#include "tools/content/frame/files.h"
#include "tools/content/frame/zip.h"
#include "tools/content/raster/atlas.h"

namespace content {

int Draft::Add(Picture picture) {
    const auto same = std::ranges::find_if(m_pictures, [&](const Picture& other) {
        return picture.name.empty() && other.name.empty() && other.bitmap == picture.bitmap &&
               other.within == picture.within && other.window == picture.window;
    });
    // Taken before push_back, which may invalidate the iterator. With 3 pictures stored and no
    // match it is 3, the place that the new one then takes.
    const auto index = static_cast<int>(same - m_pictures.begin());
    if (same == m_pictures.end())
        m_pictures.push_back(std::move(picture));
    return index;
}

// Looks back one step only, so a window must lie on a picture that has pixels of its own.
Bitmap Draft::PixelsOf(int picture) const {
    const Picture& own = m_pictures[picture];
    return own.IsWindow() ? Crop(m_pictures[own.within].bitmap, own.window) : own.bitmap;
}

int Draft::Add(format::Symbol symbol) {
    const auto same = std::ranges::find(m_symbols, symbol);
    const auto index = static_cast<int>(same - m_symbols.begin());
    if (same == m_symbols.end())
        m_symbols.push_back(std::move(symbol));
    return index;
}

int Draft::Add(const format::Filter& filter) {
    const auto same = std::ranges::find(m_filters, filter);
    const auto index = static_cast<int>(same - m_filters.begin());
    if (same == m_filters.end())
        m_filters.push_back(filter);
    return index;
}

std::string WritePackageArchive(const Draft& draft) {
    format::Package package;
    package.symbols = draft.Symbols();
    package.filters = draft.Filters();
    const std::vector<std::string> pages = PackAtlas(draft.Pictures(), package);
    if (const std::string fault = format::Validate(package); !fault.empty())
        throw std::runtime_error(fault);

    const std::vector<std::uint8_t> description = format::Write(package);
    std::vector<ZipEntry> entries{{format::kPackageFile, AsText(description)}};
    for (int page = 0; page < std::ssize(pages); ++page)
        entries.push_back({format::PageFileName(page), pages[page]});
    return WriteZip(entries);
}

}  // namespace content

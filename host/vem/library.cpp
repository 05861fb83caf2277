/*
 * Loads a package from a folder and keeps its images, symbols and textures together. The package
 * file is read first, then each page goes through one shared buffer into a texture, and what is
 * opaque in its images is noted while the pixels are still there. The bitmap records come last,
 * since they need the texture ids and flat colours. The library owns its textures and deletes them
 * when it goes, also after a load that stopped halfway. Check goes through the same files without
 * making textures.
 */
#include "host/vem/library.h"

#include <algorithm>
#include <optional>

#include "host/vem/opaque_parts.h"
#include "host/zel/fs.h"
#include "host/zel/memory.h"

namespace vem {
namespace {

constexpr std::size_t kBytesPerPixel = 4;
// The alpha bits of a texel read as 0xAARRGGBB. All of them must be set, so an alpha of 0xFE is
// already not opaque.
constexpr std::uint32_t kOpaque = 0xFF000000;

std::string PathIn(std::string_view folder, std::string_view file) {
    return std::string(folder).append("/").append(file);
}

/// The one colour of an opaque image, or 0. The pixels around it count too, since its edges are sampled between
/// them and its own. Pages are bytes B, G, R, A, which read as 0xAARRGGBB.
std::uint32_t FlatColorOf(const format::Image& image, const format::Page& page, const void* pixels) {
    const auto* texels = static_cast<const std::uint32_t*>(pixels);
    const std::uint32_t first = texels[static_cast<std::size_t>(image.y) * page.width + image.x];
    // Since a flat colour has full alpha it can never be 0, which leaves 0 free to mean that there
    // is none.
    if ((first & kOpaque) != kOpaque)
        return 0;
    // Takes in one texel on each side, but stays on the page; right and bottom are exclusive. An
    // image at x = 8 and 16 wide is tested over columns 7 to 24, one at x = 0 over columns 0 to 16
    // if the page is wider than that.
    const int left = std::max(image.x - 1, 0), right = std::min(image.x + image.width + 1, page.width);
    const int top = std::max(image.y - 1, 0), bottom = std::min(image.y + image.height + 1, page.height);
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* row = texels + static_cast<std::size_t>(y) * page.width;
        if (!std::all_of(row + left, row + right, [&](std::uint32_t texel) { return texel == first; }))
            return 0;
    }
    return first;
}

std::optional<format::Package> ReadPackageFile(std::string_view folder, std::string& error) {
    const auto bytes = zel::ReadFile(PathIn(folder, format::kPackageFile));
    if (!bytes) {
        error = std::string(format::kPackageFile) + " cannot be read";
        return std::nullopt;
    }
    return format::Read({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, error);
}

std::size_t PageBytes(const format::Page& page) {
    // The product starts with a size_t, so it is not worked out in int: a page of 32768 by 32768
    // needs 4294967296 bytes, more than 32 bits hold.
    return kBytesPerPixel * page.width * page.height;
}

std::string MissingPage(int page) {
    return format::PageFileName(page) + " is missing or truncated";
}

}  // namespace

Library::NameIndex::NameIndex(const auto& items) {
    for (int i = 0; i < std::ssize(items); ++i) {
        // Items without a name are left out of both collections, so an empty name is never found.
        // The numbers stored are positions in the full list, not among the named items.
        if (items[i].name.empty())
            continue;
        indices.push_back(i);
        byName.emplace(items[i].name, i);
    }
}

int Library::NameIndex::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? -1 : found->second;
}

// The indexes are built from m_package, not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so m_package must stay declared
// before m_images and m_symbols.
Library::Library(std::string_view name, format::Package package, const TextureCallbacks& textures)
    : m_name(name),
      m_package(std::move(package)),
      m_textures(textures),
      m_images(m_package.images),
      m_symbols(m_package.symbols) {}

Library::~Library() {
    // Holds just the textures that were really made, so this is right after a partial load too.
    for (const int id : m_textureIds)
        m_textures.deleteTexture(id);
}

std::unique_ptr<Library> Library::Read(std::string_view name, std::string_view folder, const TextureCallbacks& textures,
                                       std::string& error) {
    auto package = ReadPackageFile(folder, error);
    if (!package)
        return nullptr;
    auto library = std::make_unique<Library>(name, std::move(*package), textures);
    // Returning here destroys the library, and with it the textures of the pages that had already
    // been loaded.
    if (!library->ReadPages(folder, error))
        return nullptr;
    // Must follow ReadPages, because Image looks up the texture id of the page and the flat
    // colour. One record is added per image, in order, so both share an index.
    for (int i = 0; i < std::ssize(library->m_package.images); ++i)
        vem_utils_make_bitmap_info(&library->m_bitmaps.emplace_back(), library->Image(i));
    return library;
}

std::string Library::Check(std::string_view folder) {
    std::string error;
    const std::optional<format::Package> package = ReadPackageFile(folder, error);
    if (!package)
        return error;
    for (int page = 0; page < std::ssize(package->pages); ++page) {
        const auto bytes = zel::ReadFile(PathIn(folder, format::PageFileName(page)));
        // A file longer than its page passes, just as ReadPages reads only the bytes that it
        // needs.
        if (!bytes || bytes->size() < PageBytes(package->pages[page]))
            return MissingPage(page);
    }
    return {};
}

bool Library::ReadPages(std::string_view folder, std::string& error) {
    // One buffer serves every page: fresh memory costs a fault per 4 KB, and a package may hold many large pages.
    std::size_t largest = 0;
    for (const format::Page& page : m_package.pages)
        largest = std::max(largest, PageBytes(page));
    // The buffer goes back through the callbacks that gave it, on every way out of this function.
    // A null buffer is not released, since unique_ptr calls its deleter only for a pointer that is
    // set.
    const auto release = [this](void* block) { m_textures.release(nullptr, block); };
    const std::unique_ptr<void, decltype(release)> pixels(
        m_package.pages.empty() ? nullptr : m_textures.allocate(nullptr, largest), release);
    zel::AdviseHugePages(pixels.get(), largest);
    for (const format::Page& page : m_package.pages) {
        // Textures are added one per page in order, so the number made so far is the index of the
        // page at hand. Image relies on this when it looks up an id by page.
        const int index = static_cast<int>(m_textureIds.size());
        const std::string fileName = format::PageFileName(index);
        const std::size_t size = PageBytes(page);
        const zel::ScopedFile file(PathIn(folder, fileName));
        // A null buffer is caught before anything is read into it, and a read that gives fewer
        // bytes than the page needs counts as a failure.
        if (!pixels || !file ||
            zel_fs_read(file.Get(), {static_cast<std::byte*>(pixels.get()), size}) != static_cast<std::int64_t>(size)) {
            error = MissingPage(index);
            return false;
        }
        const int id = m_textures.createTexture(TextureFormat::Bgra, page.width, page.height);
        if (id < 0) {
            error = "no texture could be made for " + fileName;
            return false;
        }
        // Noted as soon as the texture exists, so that the destructor deletes it whatever happens
        // to later pages.
        m_textureIds.push_back(id);
        m_textures.setTextureImage(id, TextureFormat::Bgra, 0, 0, page.width, page.height, pixels.get());
        // Has to run before the next page is read, which overwrites the buffer.
        NoteOpacity(static_cast<int>(m_textureIds.size()) - 1, pixels.get());
    }
    return true;
}

void Library::NoteOpacity(int pageIndex, const void* pixels) {
    // The lists are sized for all images at the first page, and later calls leave them as they
    // are. Each call fills in only the images on its own page.
    m_flatColors.resize(m_package.images.size());
    m_opaqueParts.resize(m_package.images.size());
    m_whollyOpaque.resize(m_package.images.size());
    for (std::size_t i = 0; i < m_package.images.size(); ++i) {
        if (const format::Image& image = m_package.images[i]; image.page == pageIndex) {
            m_flatColors[i] = FlatColorOf(image, m_package.pages[pageIndex], pixels);
            m_opaqueParts[i] = FindOpaqueParts(image, m_package.pages[pageIndex], pixels);
            // The namespace is needed: inside the class the plain name means the member that takes
            // an index.
            m_whollyOpaque[i] = vem::IsWhollyOpaque(image, m_package.pages[pageIndex], pixels);
        }
    }
}

bool Library::IsWhollyOpaque(int index) const {
    // An index out of range, such as a negative one, counts as not opaque. So does any index while
    // no page has been noted and the list is empty.
    return index >= 0 && index < std::ssize(m_whollyOpaque) && m_whollyOpaque[index];
}

std::span<const Rect> Library::OpaqueParts(int index) const {
    return index >= 0 && index < std::ssize(m_opaqueParts) ? m_opaqueParts[index] : std::span<const Rect>();
}

ImageRecord Library::Image(int index) const {
    // Unlike the two lookups above, this needs a valid index and an image whose page already has
    // its texture. The name in the record points into the package, so it lasts no longer than the
    // library.
    const format::Image& image = m_package.images[index];
    const format::Page& page = m_package.pages[image.page];
    return {.textureId = m_textureIds[image.page],
            .pageWidth = page.width,
            .pageHeight = page.height,
            .area = {image.x, image.y, image.width, image.height},
            .name = image.name.c_str(),
            .flatColor = index < std::ssize(m_flatColors) ? m_flatColors[index] : 0};
}

}  // namespace vem

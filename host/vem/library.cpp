#include "host/vem/library.h"

#include "host/zel/fs.h"

namespace vem {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

std::string PathIn(std::string_view folder, std::string_view file) {
    return std::string(folder).append("/").append(file);
}

}  // namespace

Library::NameIndex::NameIndex(const auto& items) {
    for (int i = 0; i < std::ssize(items); ++i) {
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

Library::Library(std::string_view name, format::Package package, const TextureCallbacks& textures)
    : m_name(name),
      m_package(std::move(package)),
      m_textures(textures),
      m_images(m_package.images),
      m_symbols(m_package.symbols) {}

Library::~Library() {
    for (const int id : m_textureIds)
        m_textures.deleteTexture(id);
}

std::unique_ptr<Library> Library::Read(std::string_view name, std::string_view folder, const TextureCallbacks& textures,
                                       std::string& error) {
    const auto bytes = zel::ReadFile(PathIn(folder, format::kPackageFile));
    if (!bytes) {
        error = std::string(format::kPackageFile) + " cannot be read";
        return nullptr;
    }
    auto package = format::Read({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, error);
    if (!package)
        return nullptr;
    auto library = std::make_unique<Library>(name, std::move(*package), textures);
    if (!library->ReadPages(folder, error))
        return nullptr;
    for (int i = 0; i < std::ssize(library->m_package.images); ++i)
        vem_utils_make_bitmap_info(&library->m_bitmaps.emplace_back(), library->Image(i));
    return library;
}

bool Library::ReadPages(std::string_view folder, std::string& error) {
    const auto release = [this](void* block) { m_textures.release(nullptr, block); };
    for (const format::Page& page : m_package.pages) {
        const std::string fileName = format::PageFileName(static_cast<int>(m_textureIds.size()));
        const std::size_t size = kBytesPerPixel * page.width * page.height;
        const std::unique_ptr<void, decltype(release)> pixels(m_textures.allocate(nullptr, size), release);
        const zel::ScopedFile file(PathIn(folder, fileName));
        if (!pixels || !file ||
            zel_fs_read(file.Get(), {static_cast<std::byte*>(pixels.get()), size}) != static_cast<std::int64_t>(size)) {
            error = fileName + " is missing or truncated";
            return false;
        }
        const int id = m_textures.createTexture(TextureFormat::Bgra, page.width, page.height);
        if (id < 0) {
            error = "no texture could be made for " + fileName;
            return false;
        }
        m_textureIds.push_back(id);
        m_textures.setTextureImage(id, TextureFormat::Bgra, 0, 0, page.width, page.height, pixels.get());
    }
    return true;
}

ImageRecord Library::Image(int index) const {
    const format::Image& image = m_package.images[index];
    const format::Page& page = m_package.pages[image.page];
    return {.textureId = m_textureIds[image.page],
            .pageWidth = page.width,
            .pageHeight = page.height,
            .area = {image.x, image.y, image.width, image.height},
            .name = image.name.c_str()};
}

}  // namespace vem

/*
 * Assembles a graphics package in memory and packs files into an uncompressed zip. The Add methods
 * append to the package and return placements or indexes that later symbols can refer to; Files
 * serialises the result with its pages, and Archive zips that. Named and Fill adjust or make
 * placements without touching a package.
 */
#include "tests/support/test_package.h"

#include "host/zel/hash.h"

using namespace vem::format;

namespace test {
namespace {

std::string LittleEndian(std::size_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> 8 * i);
    return text;
}

}  // namespace

Placement TestPackage::AddImage(const std::string& name, const gfx::Image& image) {
    // Pages, images and m_pages grow together here, so one index serves for all three.
    const int index = static_cast<int>(m_pages.size());
    m_package.pages.push_back({image.width, image.height});
    m_package.images.push_back({name, index, 0, 0, image.width, image.height});
    m_pages.emplace_back(zel::AsText(std::as_bytes(std::span(image.pixels))));
    return {.content = Content::Image, .index = index};
}

Placement TestPackage::AddSymbol(Symbol symbol) {
    m_package.symbols.push_back(std::move(symbol));
    return {.content = Content::Symbol, .index = static_cast<int>(m_package.symbols.size()) - 1};
}

int TestPackage::AddFilter(const Filter& filter) {
    m_package.filters.push_back(filter);
    return static_cast<int>(m_package.filters.size()) - 1;
}

std::map<std::string, std::string> TestPackage::Files() const {
    const std::vector<std::uint8_t> bytes = Write(m_package);
    std::map<std::string, std::string> files{{kPackageFile, {bytes.begin(), bytes.end()}}};
    // The index of a page gives its file name, so m_pages has to keep the order of the package's
    // pages.
    for (int page = 0; page < std::ssize(m_pages); ++page)
        files[PageFileName(page)] = m_pages[page];
    return files;
}

std::string TestPackage::Archive() const {
    return MakeZip(Files());
}

Placement Named(std::string name, Placement placement, float x, float y) {
    placement.name = std::move(name);
    // Adds to the pose rather than setting it: a fill with its left edge at 10, named with x = 5,
    // ends up at 15.
    placement.pose[Channel::X] += x;
    placement.pose[Channel::Y] += y;
    return placement;
}

Placement Fill(const gfx::Rect& rect, gfx::Color color) {
    Placement fill{.content = Content::Fill, .width = float(rect.Width()), .height = float(rect.Height())};
    fill.pose[Channel::X] = float(rect.left);
    fill.pose[Channel::Y] = float(rect.top);
    // The colour holds alpha in its top byte, then red, green and blue. 0xFF800000 gives alpha 1,
    // red 128 / 255 and 0 for the other two.
    for (const auto& [channel, shift] :
         {std::pair{Channel::Alpha, 24}, {Channel::Red, 16}, {Channel::Green, 8}, {Channel::Blue, 0}})
        fill.pose[channel] = float(color >> shift & 0xFF) / 255;
    return fill;
}

std::string MakeZip(const std::map<std::string, std::string>& files) {
    const std::string version = LittleEndian(10, 2);
    std::string zip, directory;
    // The map is sorted by name, so the same files give the same bytes.
    for (const auto& [name, content] : files) {
        // Flags, method and time are all zero, and there is no extra field.
        const std::string entry =
            version + std::string(8, '\0') + LittleEndian(zel_crc32(0, zel::AsBytes(content)), 4) +
            LittleEndian(content.size(), 4) + LittleEndian(content.size(), 4) + LittleEndian(name.size(), 4);
        // Must come before the entry is appended, while zip.size() is still the offset at which it
        // will start.
        directory += "PK\1\2" + version + entry + std::string(10, '\0') + LittleEndian(zip.size(), 4) + name;
        zip += "PK\3\4" + entry + name + content;
    }
    // The end record gives the file count twice, for this disk and in total, then the directory's
    // size and its start, which is where the entries end.
    return zip + directory + "PK\5\6" + std::string(4, '\0') + LittleEndian(files.size(), 2) +
           LittleEndian(files.size(), 2) + LittleEndian(directory.size(), 4) + LittleEndian(zip.size(), 4) +
           std::string(2, '\0');
}

}  // namespace test

#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/vem/callbacks.h"
#include "host/vem/package_format.h"
#include "host/vem/vem.h"

namespace vem {

/// A package in memory, with its pages as textures of the game. It never changes once it is read.
class Library {
public:
    /// Null, with the reason in `error`, when a file is missing or damaged or a texture is refused.
    static std::unique_ptr<Library> Read(std::string_view name, std::string_view folder,
                                         const TextureCallbacks& textures, std::string& error);
    /// What Read would find wrong with the files in `folder`, or an empty text, without making textures: every page
    /// is read whole, so that its archive checks it.
    static std::string Check(std::string_view folder);

    Library(std::string_view name, format::Package package, const TextureCallbacks& textures);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& Name() const { return m_name; }
    const format::Package& Package() const { return m_package; }
    const std::vector<int>& TextureIds() const { return m_textureIds; }

    /// Indices of the items that have a name.
    const std::vector<int>& NamedImages() const { return m_images.indices; }
    const std::vector<int>& NamedSymbols() const { return m_symbols.indices; }
    /// An index, or -1.
    int FindImage(std::string_view name) const { return m_images.Find(name); }
    int FindSymbol(std::string_view name) const { return m_symbols.Find(name); }

    ImageRecord Image(int index) const;
    /// Where an image is opaque, as `FindOpaqueParts` gives it.
    std::span<const Rect> OpaqueParts(int index) const;
    /// Every texel of the image is opaque, to its edges.
    bool IsWhollyOpaque(int index) const;
    const VEM_BITMAP_INFO& Bitmap(int index) const { return m_bitmaps[index]; }

private:
    struct NameIndex {
        explicit NameIndex(const auto& items);
        int Find(std::string_view name) const;

        std::vector<int> indices;
        std::unordered_map<std::string_view, int> byName;
    };

    bool ReadPages(std::string_view folder, std::string& error);
    /// Notes which images of a page are of one opaque colour, and where its images are opaque.
    void NoteOpacity(int pageIndex, const void* pixels);

    std::string m_name;
    format::Package m_package;
    TextureCallbacks m_textures;
    NameIndex m_images;
    NameIndex m_symbols;
    std::vector<int> m_textureIds;
    std::vector<VEM_BITMAP_INFO> m_bitmaps;
    std::vector<std::uint32_t> m_flatColors;
    std::vector<std::vector<Rect>> m_opaqueParts;
    std::vector<bool> m_whollyOpaque;
};

}  // namespace vem

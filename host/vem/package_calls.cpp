/*
 * Loads, releases and queries packages through ids. Reading builds a library outside the player's
 * lock and then appends it to the player's list under an id; the queries find an entry in that
 * list, look into its library and copy a record to the caller. Results are status codes, and the
 * code relies on errors being negative so that they can share an int with an index.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "host/vem/player.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"

using namespace vem;

namespace {

/// Package ids carry their type in bits 27 to 30.
constexpr std::uint32_t kPackageTag = 6u << 27;
// The low 27 bits, which hold the running number below the type.
constexpr std::uint32_t kPackageSerials = (1u << 27) - 1;

// The name points into the library's own string, so it is good only while that library is alive.
SymbolRecord MakeSymbolRecord(const Player::Package& package, int index) {
    return {{package.id, index}, package.library->Package().symbols[index].name.c_str()};
}

// Turns a caller's position in a list into the value held there; a position below 0 or past the
// end gives kErrorInvalid instead of reading out of bounds.
int ItemAt(const std::vector<int>& items, int position) {
    return position >= 0 && position < std::ssize(items) ? items[position] : kErrorInvalid;
}

/// Offers one package, or each in turn, to `search` until it answers true.
int Search(PackageId id, std::string_view kind, std::string_view name, const auto& search) {
    // Held until the return, so `search` copies its record out while the package cannot be
    // released.
    const PlayerLock player;
    // Packages stand in the order they were added, so with All the earliest one that has the name
    // wins.
    for (const Player::Package& package : player->packages)
        if ((id == PackageId::All || id == package.id) && search(package))
            return kOk;
    // When the id names a loaded package, the report reads like "package:name"; otherwise it has
    // the bare name.
    const Player::Package* package = player->Find(id);
    zel::ReportMissing(kind, package ? package->library->Name() + ":" + std::string(name) : std::string(name));
    return kErrorNotFound;
}

}  // namespace

PackageId vemu_ngp_read(std::string_view name, std::string_view mountPoint) {
    // This lock lasts only for the statement; a second one is taken below to add the package.
    const TextureCallbacks* textures = PlayerLock()->textures;
    // Stays as the reason when there are no texture callbacks, because Library::Read is then not
    // called.
    std::string error = "the player has not been started";
    // The slow part runs without the lock, so that the frame goes on meanwhile.
    std::shared_ptr<const Library> library = textures ? Library::Read(name, mountPoint, *textures, error) : nullptr;
    if (!library) {
        zel_log_warning("vem", "package %s is refused: %s", std::string(name).c_str(), error.c_str());
        return static_cast<PackageId>(kErrorInvalid);
    }
    const PlayerLock player;
    // The count is raised under the lock, so two reads cannot get the same number at once. A count
    // of 3 gives 0x30000003; the mask keeps a large count out of the type bits.
    const auto id = static_cast<PackageId>(kPackageTag | (++player->packagesRead & kPackageSerials));
    player->packages.push_back({id, std::move(library)});
    return id;
}

std::string vemu_ngp_check(std::string_view mountPoint) {
    return Library::Check(mountPoint);
}

int vemu_create_stream_call_all(PackageId package) {
    return With(package, [](Player::Package& found) { found.playable = true; });
}

int vem_utils_release(PackageId package) {
    // Freed after the lock, which the frame takes some thousand times meanwhile: a large package takes milliseconds.
    std::vector<std::shared_ptr<const Library>> released;
    // Locals are destroyed in reverse order, so the lock has to be declared after `released` to be
    // let go first.
    const PlayerLock player;
    std::vector<Player::Package>& packages = player->packages;
    for (auto candidate = packages.begin(); candidate != packages.end();) {
        if (package != PackageId::All && package != candidate->id) {
            ++candidate;
            continue;
        }
        // Moved out before the erase, which would otherwise drop the reference, and perhaps free
        // the library, under the lock.
        released.push_back(std::move(candidate->library));
        candidate = packages.erase(candidate);
    }
    // Releasing All succeeds even when nothing is loaded; a single id must have matched.
    return !released.empty() || package == PackageId::All ? kOk : kErrorInvalid;
}

int vem_utils_count_items(PackageId package, ItemKind kind) {
    return With(package, [&](const Player::Package& found) {
        const Library& library = *found.library;
        if (kind == ItemKind::TexturePages)
            return static_cast<int>(library.TextureIds().size());
        // Any kind other than pages and images is counted as symbols, and items without a name are
        // left out.
        return static_cast<int>((kind == ItemKind::Images ? library.NamedImages() : library.NamedSymbols()).size());
    });
}

int vem_utils_get_texture_page(PageRecord* out, PackageId package, int index) {
    return With(package, [&](const Player::Package& found) {
        // Texture ids and pages share their index, so this range check also covers the page lookup
        // below.
        const int textureId = ItemAt(found.library->TextureIds(), index);
        if (textureId < 0)
            return textureId;
        const format::Page& page = found.library->Package().pages[index];
        *out = {textureId, page.width, page.height};
        return kOk;
    });
}

// `index` counts named images only; ItemAt translates it to the image's place in the package.
int vem_utils_get_image(ImageRecord* out, PackageId package, int index) {
    return With(package, [&](const Player::Package& found) {
        const int image = ItemAt(found.library->NamedImages(), index);
        if (image >= 0)
            *out = found.library->Image(image);
        // Any index found becomes kOk, while a negative error is the smaller value and passes
        // through.
        return std::min(image, kOk);
    });
}

int vem_utils_get_symbol(SymbolRecord* out, PackageId package, int index) {
    return With(package, [&](const Player::Package& found) {
        const int symbol = ItemAt(found.library->NamedSymbols(), index);
        if (symbol >= 0)
            *out = MakeSymbolRecord(found, symbol);
        return std::min(symbol, kOk);
    });
}

int vem_utils_find_symbol(SymbolRecord* out, PackageId package, std::string_view name) {
    return Search(package, "symbol", name, [&](const Player::Package& candidate) {
        const int index = candidate.library->FindSymbol(name);
        if (index >= 0)
            *out = MakeSymbolRecord(candidate, index);
        return index >= 0;
    });
}

int vem_utils_find_symbol_any(SymbolRecord* out, std::string_view name) {
    return vem_utils_find_symbol(out, PackageId::All, name);
}

int vem_utils_find_texture(ImageRecord* out, PackageId package, std::string_view name) {
    return Search(package, "picture", name, [&](const Player::Package& candidate) {
        const int index = candidate.library->FindImage(name);
        if (index >= 0)
            *out = candidate.library->Image(index);
        return index >= 0;
    });
}

int vem_utils_find_texture_any(ImageRecord* out, std::string_view name) {
    return vem_utils_find_texture(out, PackageId::All, name);
}

// Texture coordinates are fractions of the page: an area at x 256, 128 wide, on a page of 1024
// runs from 0.25 to 0.375. Pages without a size are refused first, as they would divide by zero.
int vem_utils_make_bitmap_info(VEM_BITMAP_INFO* out, const ImageRecord& image) {
    if (image.pageWidth < 1 || image.pageHeight < 1)
        return kErrorInvalid;
    const auto u = [&](int x) { return static_cast<float>(x) / static_cast<float>(image.pageWidth); };
    const auto v = [&](int y) { return static_cast<float>(y) / static_cast<float>(image.pageHeight); };
    const Rect& area = image.area;
    *out = {image.textureId,         area.width, area.height,    u(area.x), u(area.x + area.width), v(area.y),
            v(area.y + area.height), image.name, image.flatColor};
    return kOk;
}

// The handle is the id itself; ids below 1 are refused.
int vem_utils_get_texture_handle(int textureId) {
    return textureId > 0 ? textureId : kErrorInvalid;
}

int vem_utils_get_texture_info(TextureInfo* out, int textureId) {
    if (textureId < 1)
        return kErrorInvalid;
    *out = {};
    return kOk;
}

int vem_symbol_live_layers(SymbolId symbol, LayerHandle* first) {
    const PlayerLock player;
    int count = 0;
    // The count rises for each matching layer even when `first` is null, because the pointer is
    // tested last. `first` is written for the first match only and is left alone when there is
    // none.
    for (const Layer* layer : player->Layers())
        if (layer->source.package == symbol.package && layer->source.index == symbol.index && count++ == 0 && first)
            *first = layer->Handle();
    return count;
}
